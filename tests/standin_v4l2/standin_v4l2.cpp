// A camera for machines without one: preloaded (LD_PRELOAD) into a program,
// this library answers the V4L2 calls for one device node (/dev/video0 unless
// told otherwise) as a webcam driver would: the capability, formats, sizes
// and rates queries, format and parameters, mmap buffers queued and
// dequeued, stream on and off, poll and select, and the node's entry in a
// listing of /dev. Everything else goes to the C library untouched.
//
// It is told what to be by a text file named in STOPMO_STANDIN_V4L2, read
// again whenever it changes, one `key=value` a line:
//
//   device=/dev/video0
//   formats=YUYV MJPG          fourccs, in the order the device lists them
//   sizes=640x480 320x240      discrete sizes for every format, or
//   sizes=stepwise 160x120 1920x1080 16x8     min, max, step
//   rates=30 15                discrete rates for every size, or
//   rates=stepwise 1/60 1/5 1/600             intervals: min, max, step
//   current=1280x720           the size the device is left in (first format)
//   current_rate=60
//   open=ok|denied|busy|missing               what opening it gives
//   busy_at=s_fmt|reqbufs|streamon            EBUSY there instead
//   first_frame_ms=0           the first picture this long after stream on
//                              (-1: none ever)
//   damaged_every=0            every Nth picture is damaged ...
//   damaged_first=0            ... and the first N ...
//   damage=error               ... flagged as an error, or `short` (half
//                              its bytes), or `scrambled` (garbage inside)
//   jpeg=FILE                  what an MJPG picture holds
//   unplugged=0                1: gone (open fails, open handles are dead)
//   trace=FILE                 one line appended for each thing done
//
// Pictures are a fixed pattern: eight grey bands from top to bottom, the
// right half of the picture the bands in reverse.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <stdarg.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --- the C library underneath -------------------------------------------------

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);
using CloseFn = int (*)(int);
using DupFn = int (*)(int);
using IoctlFn = int (*)(int, unsigned long, ...);
using PollFn = int (*)(struct pollfd*, nfds_t, int);
using SelectFn = int (*)(int, fd_set*, fd_set*, fd_set*, struct timeval*);
using ReaddirFn = struct dirent* (*)(DIR*);
using Readdir64Fn = struct dirent64* (*)(DIR*);
using ClosedirFn = int (*)(DIR*);

int sys_open(const char* path, int flags, mode_t mode) {
    static OpenFn f = real<OpenFn>("open");
    return f(path, flags, mode);
}
using StatFn = int (*)(const char*, struct stat*);
using FstatatFn = int (*)(int, const char*, struct stat*, int);
int sys_stat(const char* path, struct stat* st) {
    static StatFn f = real<StatFn>("stat");
    return f(path, st);
}
int sys_close(int fd) {
    static CloseFn f = real<CloseFn>("close");
    return f(fd);
}

uint64_t now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
}
timeval now_timeval() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return timeval{t.tv_sec, t.tv_nsec / 1000};
}

constexpr uint32_t fourcc_of(const std::string& s) {
    char c[4] = {' ', ' ', ' ', ' '};
    for (size_t i = 0; i < 4 && i < s.size(); ++i) c[i] = s[i];
    return v4l2_fourcc(c[0], c[1], c[2], c[3]);
}

// --- what the device is --------------------------------------------------------

struct Fraction {
    uint32_t num = 1, den = 30;
};

struct Config {
    std::string device = "/dev/video0";
    std::vector<uint32_t> formats = {fourcc_of("YUYV")};
    bool size_range = false;
    std::vector<std::pair<uint32_t, uint32_t>> sizes = {{640, 480}};  // discrete, or min, max, step
    bool rate_range = false;
    std::vector<Fraction> intervals = {{1, 30}};  // discrete, or min, max, step
    uint32_t current_w = 0, current_h = 0;
    Fraction current_interval{0, 0};
    std::string open = "ok", busy_at, damage = "error";
    long first_frame_ms = 0;
    long damaged_every = 0, damaged_first = 0;
    std::string jpeg, trace;
    bool unplugged = false;
};

Fraction parse_fraction(const std::string& s) {
    Fraction f;
    if (sscanf(s.c_str(), "%u/%u", &f.num, &f.den) != 2) f = {1, uint32_t(atoi(s.c_str()))};
    return f;
}

std::pair<uint32_t, uint32_t> parse_size(const std::string& s) {
    uint32_t w = 0, h = 0;
    sscanf(s.c_str(), "%ux%u", &w, &h);
    return {w, h};
}

Config parse(const std::string& text) {
    Config c;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        std::istringstream words(value);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (key == "device") c.device = value;
        else if (key == "formats") {
            c.formats.clear();
            for (auto& f : w) c.formats.push_back(fourcc_of(f));
        } else if (key == "sizes") {
            c.sizes.clear();
            c.size_range = !w.empty() && w[0] == "stepwise";
            for (size_t i = c.size_range ? 1 : 0; i < w.size(); ++i) c.sizes.push_back(parse_size(w[i]));
        } else if (key == "rates") {
            c.intervals.clear();
            c.rate_range = !w.empty() && w[0] == "stepwise";
            for (size_t i = c.rate_range ? 1 : 0; i < w.size(); ++i) c.intervals.push_back(parse_fraction(w[i]));
        } else if (key == "current") {
            auto s = parse_size(value);
            c.current_w = s.first;
            c.current_h = s.second;
        } else if (key == "current_rate") c.current_interval = parse_fraction(value);
        else if (key == "open") c.open = value;
        else if (key == "busy_at") c.busy_at = value;
        else if (key == "first_frame_ms") c.first_frame_ms = atol(value.c_str());
        else if (key == "damaged_every") c.damaged_every = atol(value.c_str());
        else if (key == "damaged_first") c.damaged_first = atol(value.c_str());
        else if (key == "damage") c.damage = value;
        else if (key == "jpeg") c.jpeg = value;
        else if (key == "trace") c.trace = value;
        else if (key == "unplugged") c.unplugged = value == "1";
    }
    return c;
}

// --- state -----------------------------------------------------------------------

struct Buffer {
    uint32_t offset = 0, length = 0;
    bool queued = false;
};

// One open of the node (shared by its dups).
struct Handle {
    int memfd = -1;  // the fd the program holds: a memfd, so mmap and close need no help
    bool nonblocking = false;
    unsigned generation = 0;  // the plug-in it was opened under
    bool streaming = false;
    uint64_t stream_on_ms = 0;
    long delivered = 0;  // pictures handed out since stream on
    long dqbuf_calls = 0;
    std::vector<Buffer> buffers;
    uint32_t buffer_bytes = 0;
};

struct State {
    std::mutex lock;
    Config config;
    std::string config_text;
    struct timespec config_mtime {};
    ino_t config_ino = 0;
    off_t config_size = 0;
    unsigned generation = 1;
    std::map<int, std::shared_ptr<Handle>> handles;
    // The device's format, as a driver keeps it between opens.
    uint32_t cur_fourcc = 0, cur_w = 0, cur_h = 0;
    Fraction cur_interval{0, 0};
    bool format_known = false;
    std::vector<uint8_t> jpeg_bytes;
    std::set<DIR*> listed;  // /dev listings that have shown the node
};

// Made on first use: other libraries' constructors list folders and open
// files before this library's own globals would have been made.
State& S() {
    static State* state = new State;
    return *state;
}

void trace(const std::string& line) {
    if (S().config.trace.empty()) return;
    int fd = sys_open(S().config.trace.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string l = line + "\n";
    ssize_t ignored = write(fd, l.data(), l.size());
    (void)ignored;
    sys_close(fd);
}

// Reads the file again when it has changed; with the S().lock held.
void refresh() {
    const char* path = getenv("STOPMO_STANDIN_V4L2");
    if (!path) return;
    struct stat st {};
    if (sys_stat(path, &st) != 0) return;
    // The file's time is coarse: a change within one tick shows in its size
    // or, written anew and renamed into place, in its inode.
    if (st.st_mtim.tv_sec == S().config_mtime.tv_sec && st.st_mtim.tv_nsec == S().config_mtime.tv_nsec &&
        st.st_ino == S().config_ino && st.st_size == S().config_size && !S().config_text.empty())
        return;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    S().config_mtime = st.st_mtim;
    S().config_ino = st.st_ino;
    S().config_size = st.st_size;
    if (text.str() == S().config_text) return;
    bool was_unplugged = S().config.unplugged;
    S().config_text = text.str();
    S().config = parse(S().config_text);
    if (was_unplugged && !S().config.unplugged) ++S().generation;  // plugged in again: a new device
    if (S().config.unplugged && !was_unplugged) ++S().generation;
    S().jpeg_bytes.clear();
    if (!S().config.jpeg.empty()) {
        std::ifstream j(S().config.jpeg, std::ios::binary);
        S().jpeg_bytes.assign(std::istreambuf_iterator<char>(j), std::istreambuf_iterator<char>());
    }
}

bool is_device(const char* path) {
    if (!path || !getenv("STOPMO_STANDIN_V4L2")) return false;
    std::lock_guard<std::mutex> g(S().lock);
    refresh();
    return S().config.device == path;
}

std::shared_ptr<Handle> handle_of(int fd) {
    auto it = S().handles.find(fd);
    return it == S().handles.end() ? nullptr : it->second;
}

uint32_t bytes_per_line(uint32_t fourcc, uint32_t w) {
    if (fourcc == fourcc_of("GREY")) return w;
    if (fourcc == fourcc_of("MJPG") || fourcc == fourcc_of("JPEG")) return 0;
    return w * 2;  // YUYV, Z16
}
uint32_t image_bytes(uint32_t fourcc, uint32_t w, uint32_t h) {
    uint32_t line = bytes_per_line(fourcc, w);
    return line ? line * h : w * h * 2;  // a compressed picture's largest
}

bool has_format(uint32_t f) { return std::find(S().config.formats.begin(), S().config.formats.end(), f) != S().config.formats.end(); }

// The size the device gives for one asked of it: a S().listed size, the nearest.
std::pair<uint32_t, uint32_t> fit_size(uint32_t w, uint32_t h) {
    if (S().config.sizes.empty()) return {w, h};
    if (S().config.size_range && S().config.sizes.size() >= 3) {
        auto [w0, h0] = S().config.sizes[0];
        auto [w1, h1] = S().config.sizes[1];
        auto [sw, sh] = S().config.sizes[2];
        w = std::clamp(w, w0, w1);
        h = std::clamp(h, h0, h1);
        if (sw) w = w0 + (w - w0) / sw * sw;
        if (sh) h = h0 + (h - h0) / sh * sh;
        return {w, h};
    }
    auto best = S().config.sizes[0];
    long best_d = -1;
    for (auto s : S().config.sizes) {
        long d = labs(long(s.first) - long(w)) + labs(long(s.second) - long(h));
        if (best_d < 0 || d < best_d) best = s, best_d = d;
    }
    return best;
}

double seconds(Fraction f) { return f.den ? double(f.num) / f.den : 0; }

Fraction fit_interval(Fraction want) {
    if (S().config.intervals.empty()) return want;
    if (S().config.rate_range && S().config.intervals.size() >= 3) {
        double lo = seconds(S().config.intervals[0]), hi = seconds(S().config.intervals[1]), x = seconds(want);
        if (x < lo) return S().config.intervals[0];
        if (x > hi) return S().config.intervals[1];
        return want;
    }
    Fraction best = S().config.intervals[0];
    for (Fraction f : S().config.intervals)
        if (std::fabs(seconds(f) - seconds(want)) < std::fabs(seconds(best) - seconds(want))) best = f;
    return best;
}

void ensure_format() {
    if (S().format_known) return;
    S().format_known = true;
    S().cur_fourcc = S().config.formats.empty() ? fourcc_of("YUYV") : S().config.formats[0];
    auto s = S().config.current_w ? std::make_pair(S().config.current_w, S().config.current_h)
                              : (S().config.sizes.empty() ? std::make_pair(640u, 480u) : S().config.sizes.back());
    S().cur_w = s.first;
    S().cur_h = s.second;
    S().cur_interval = S().config.current_interval.den ? S().config.current_interval
                                               : (S().config.intervals.empty() ? Fraction{1, 30} : S().config.intervals[0]);
}

void fill_format(v4l2_format* f) {
    f->fmt.pix.width = S().cur_w;
    f->fmt.pix.height = S().cur_h;
    f->fmt.pix.pixelformat = S().cur_fourcc;
    f->fmt.pix.field = V4L2_FIELD_NONE;
    f->fmt.pix.bytesperline = bytes_per_line(S().cur_fourcc, S().cur_w);
    f->fmt.pix.sizeimage = image_bytes(S().cur_fourcc, S().cur_w, S().cur_h);
    f->fmt.pix.colorspace = V4L2_COLORSPACE_SRGB;
}

uint8_t band_grey(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    uint32_t band = y * 8 / std::max(h, 1u);
    if (x * 2 >= w) band = 7 - band;
    return uint8_t(band * 36);
}

// Picture n (1 = the first) into the buffer; its bytes, and flags to add.
uint32_t draw(uint8_t* out, uint32_t room, long n, uint32_t* flags) {
    bool damaged = (S().config.damaged_every > 0 && n % S().config.damaged_every == 0) || n <= S().config.damaged_first;
    uint32_t used = 0;
    if (S().cur_fourcc == fourcc_of("MJPG") || S().cur_fourcc == fourcc_of("JPEG")) {
        used = uint32_t(std::min<size_t>(S().jpeg_bytes.size(), room));
        memcpy(out, S().jpeg_bytes.data(), used);
        if (damaged && S().config.damage == "scrambled") {
            // Garbage from a third of the way in: the decoder trips on it.
            uint32_t seed = uint32_t(n) * 2654435761u;
            for (uint32_t i = used / 3; i < used; ++i) {
                seed = seed * 1103515245u + 12345u;
                out[i] = uint8_t(seed >> 16);
            }
        }
    } else {
        uint32_t line = bytes_per_line(S().cur_fourcc, S().cur_w);
        used = std::min(line * S().cur_h, room);
        for (uint32_t y = 0; y < S().cur_h && (y + 1) * line <= room; ++y) {
            uint8_t* row = out + size_t(y) * line;
            for (uint32_t x = 0; x < S().cur_w; ++x) {
                uint8_t g = band_grey(x, y, S().cur_w, S().cur_h);
                if (S().cur_fourcc == fourcc_of("GREY")) {
                    row[x] = g;
                } else if (S().cur_fourcc == fourcc_of("YUYV")) {
                    row[2 * x] = uint8_t(16 + g * 219 / 255);  // video range
                    row[2 * x + 1] = 128;
                } else {
                    row[2 * x] = g;
                    row[2 * x + 1] = 0;
                }
            }
        }
    }
    if (damaged && S().config.damage == "error") *flags |= V4L2_BUF_FLAG_ERROR;
    if (damaged && S().config.damage == "short") used /= 2;
    return used;
}

// When picture n of a stream is due, in ms after stream on; -1 never.
long due_ms(long n, Handle& h) {
    if (S().config.first_frame_ms < 0) return -1;
    (void)h;
    return S().config.first_frame_ms + long(double(n - 1) * seconds(S().cur_interval) * 1000);
}

// Whether a picture can be dequeued now: 1 yes, 0 not yet, -1 the device is gone.
int ready(Handle& h) {
    if (h.generation != S().generation || S().config.unplugged) return -1;
    if (!h.streaming) return 0;
    bool queued = std::any_of(h.buffers.begin(), h.buffers.end(), [](const Buffer& b) { return b.queued; });
    long due = due_ms(h.delivered + 1, h);
    return queued && due >= 0 && long(now_ms() - h.stream_on_ms) >= due ? 1 : 0;
}

int fail(int e) {
    errno = e;
    return -1;
}

bool busy_at(const char* step) {
    if (S().config.busy_at != step) return false;
    trace(std::string(step) + " EBUSY");
    return true;
}

int do_dqbuf(Handle& h, v4l2_buffer* b) {
    ++h.dqbuf_calls;
    int r = ready(h);
    if (r < 0) return fail(ENODEV);
    if (r == 0) return fail(h.streaming ? EAGAIN : EINVAL);
    // The picture of the moment: those the program was too slow for are dropped.
    long elapsed = long(now_ms() - h.stream_on_ms);
    long n = h.delivered + 1;
    while (due_ms(n + 1, h) >= 0 && due_ms(n + 1, h) <= elapsed && seconds(S().cur_interval) > 0) ++n;
    h.delivered = n;
    auto it = std::find_if(h.buffers.begin(), h.buffers.end(), [](const Buffer& x) { return x.queued; });
    Buffer& buf = *it;
    buf.queued = false;
    uint8_t* mem = static_cast<uint8_t*>(mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, h.memfd, buf.offset));
    uint32_t flags = V4L2_BUF_FLAG_MAPPED | V4L2_BUF_FLAG_DONE | V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC;
    uint32_t used = 0;
    if (mem != MAP_FAILED) {
        used = draw(mem, buf.length, n, &flags);
        munmap(mem, buf.length);
    }
    memset(b, 0, sizeof *b);
    b->index = uint32_t(it - h.buffers.begin());
    b->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b->memory = V4L2_MEMORY_MMAP;
    b->bytesused = used;
    b->flags = flags;
    b->field = V4L2_FIELD_NONE;
    b->timestamp = now_timeval();
    b->sequence = uint32_t(n - 1);
    b->m.offset = buf.offset;
    b->length = buf.length;
    return 0;
}

int do_ioctl(Handle& h, unsigned long request, void* arg) {
    if (h.generation != S().generation || S().config.unplugged) return fail(ENODEV);
    ensure_format();
    switch (request) {
        case VIDIOC_QUERYCAP: {
            auto* c = static_cast<v4l2_capability*>(arg);
            memset(c, 0, sizeof *c);
            snprintf(reinterpret_cast<char*>(c->driver), sizeof c->driver, "standin");
            snprintf(reinterpret_cast<char*>(c->card), sizeof c->card, "Stand-in Camera");
            snprintf(reinterpret_cast<char*>(c->bus_info), sizeof c->bus_info, "usb-standin-1");
            c->version = 0x060100;
            c->device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
            c->capabilities = c->device_caps | V4L2_CAP_DEVICE_CAPS;
            return 0;
        }
        case VIDIOC_ENUM_FMT: {
            auto* f = static_cast<v4l2_fmtdesc*>(arg);
            if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || f->index >= S().config.formats.size()) return fail(EINVAL);
            uint32_t code = S().config.formats[f->index];
            uint32_t index = f->index;
            memset(f, 0, sizeof *f);
            f->index = index;
            f->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            f->pixelformat = code;
            const char* what = code == fourcc_of("YUYV")   ? "YUYV 4:2:2"
                               : code == fourcc_of("MJPG") ? "Motion-JPEG"
                               : code == fourcc_of("Z16")  ? "16-bit Depth"
                               : code == fourcc_of("GREY") ? "8-bit Greyscale"
                                                           : "Other";
            if (code == fourcc_of("MJPG")) f->flags = V4L2_FMT_FLAG_COMPRESSED;
            snprintf(reinterpret_cast<char*>(f->description), sizeof f->description, "%s", what);
            return 0;
        }
        case VIDIOC_ENUM_FRAMESIZES: {
            auto* s = static_cast<v4l2_frmsizeenum*>(arg);
            if (!has_format(s->pixel_format)) return fail(EINVAL);
            if (S().config.size_range) {
                if (s->index != 0 || S().config.sizes.size() < 3) return fail(EINVAL);
                s->type = V4L2_FRMSIZE_TYPE_STEPWISE;
                s->stepwise = {S().config.sizes[0].first, S().config.sizes[1].first, S().config.sizes[2].first,
                               S().config.sizes[0].second, S().config.sizes[1].second, S().config.sizes[2].second};
                return 0;
            }
            if (s->index >= S().config.sizes.size()) return fail(EINVAL);
            s->type = V4L2_FRMSIZE_TYPE_DISCRETE;
            s->discrete = {S().config.sizes[s->index].first, S().config.sizes[s->index].second};
            return 0;
        }
        case VIDIOC_ENUM_FRAMEINTERVALS: {
            auto* i = static_cast<v4l2_frmivalenum*>(arg);
            if (!has_format(i->pixel_format)) return fail(EINVAL);
            if (S().config.rate_range) {
                if (i->index != 0 || S().config.intervals.size() < 3) return fail(EINVAL);
                i->type = V4L2_FRMIVAL_TYPE_STEPWISE;
                auto& v = S().config.intervals;
                i->stepwise.min = {v[0].num, v[0].den};
                i->stepwise.max = {v[1].num, v[1].den};
                i->stepwise.step = {v[2].num, v[2].den};
                return 0;
            }
            if (i->index >= S().config.intervals.size()) return fail(EINVAL);
            i->type = V4L2_FRMIVAL_TYPE_DISCRETE;
            i->discrete = {S().config.intervals[i->index].num, S().config.intervals[i->index].den};
            return 0;
        }
        case VIDIOC_G_FMT: {
            auto* f = static_cast<v4l2_format*>(arg);
            if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return fail(EINVAL);
            fill_format(f);
            return 0;
        }
        case VIDIOC_TRY_FMT:
        case VIDIOC_S_FMT: {
            auto* f = static_cast<v4l2_format*>(arg);
            if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return fail(EINVAL);
            if (request == VIDIOC_S_FMT && (busy_at("s_fmt") || !h.buffers.empty())) return fail(EBUSY);
            uint32_t code = has_format(f->fmt.pix.pixelformat) ? f->fmt.pix.pixelformat : S().config.formats[0];
            auto size = fit_size(f->fmt.pix.width, f->fmt.pix.height);
            uint32_t keep_f = S().cur_fourcc, keep_w = S().cur_w, keep_h = S().cur_h;
            S().cur_fourcc = code;
            S().cur_w = size.first;
            S().cur_h = size.second;
            fill_format(f);
            if (request == VIDIOC_TRY_FMT) {
                S().cur_fourcc = keep_f;
                S().cur_w = keep_w;
                S().cur_h = keep_h;
            } else {
                char t[16];
                snprintf(t, sizeof t, "%.4s", reinterpret_cast<const char*>(&code));
                trace("s_fmt " + std::string(t) + " " + std::to_string(S().cur_w) + "x" + std::to_string(S().cur_h));
            }
            return 0;
        }
        case VIDIOC_G_PARM:
        case VIDIOC_S_PARM: {
            auto* p = static_cast<v4l2_streamparm*>(arg);
            if (p->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return fail(EINVAL);
            if (request == VIDIOC_S_PARM) {
                Fraction want{p->parm.capture.timeperframe.numerator, p->parm.capture.timeperframe.denominator};
                S().cur_interval = fit_interval(want);
                trace("s_parm " + std::to_string(S().cur_interval.num) + "/" + std::to_string(S().cur_interval.den));
            }
            memset(&p->parm, 0, sizeof p->parm);
            p->parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
            p->parm.capture.timeperframe = {S().cur_interval.num, S().cur_interval.den};
            p->parm.capture.readbuffers = 0;
            return 0;
        }
        case VIDIOC_G_INPUT:
            *static_cast<int*>(arg) = 0;
            return 0;
        case VIDIOC_S_INPUT:
            return *static_cast<int*>(arg) == 0 ? 0 : fail(EINVAL);
        case VIDIOC_ENUMINPUT: {
            auto* in = static_cast<v4l2_input*>(arg);
            if (in->index != 0) return fail(EINVAL);
            memset(in, 0, sizeof *in);
            snprintf(reinterpret_cast<char*>(in->name), sizeof in->name, "Camera 1");
            in->type = V4L2_INPUT_TYPE_CAMERA;
            return 0;
        }
        case VIDIOC_REQBUFS: {
            auto* r = static_cast<v4l2_requestbuffers*>(arg);
            if (r->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || r->memory != V4L2_MEMORY_MMAP) return fail(EINVAL);
            if (h.streaming) return fail(EBUSY);
            if (busy_at("reqbufs")) return fail(EBUSY);  // streamed from elsewhere: none for anyone else
            h.buffers.clear();
            uint32_t count = std::min<uint32_t>(r->count, 4);
            uint32_t bytes = image_bytes(S().cur_fourcc, S().cur_w, S().cur_h);
            uint32_t page = uint32_t(sysconf(_SC_PAGESIZE));
            h.buffer_bytes = (bytes + page - 1) / page * page;
            if (ftruncate(h.memfd, off_t(h.buffer_bytes) * count) != 0) return fail(ENOMEM);
            for (uint32_t i = 0; i < count; ++i) h.buffers.push_back({i * h.buffer_bytes, bytes, false});
            r->count = count;
            trace("reqbufs " + std::to_string(count));
            return 0;
        }
        case VIDIOC_QUERYBUF:
        case VIDIOC_QBUF: {
            auto* b = static_cast<v4l2_buffer*>(arg);
            if (b->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b->index >= h.buffers.size()) return fail(EINVAL);
            Buffer& buf = h.buffers[b->index];
            if (request == VIDIOC_QBUF) {
                if (buf.queued) return fail(EINVAL);
                buf.queued = true;
            }
            b->memory = V4L2_MEMORY_MMAP;
            b->m.offset = buf.offset;
            b->length = buf.length;
            b->flags = V4L2_BUF_FLAG_MAPPED | (buf.queued ? V4L2_BUF_FLAG_QUEUED : 0);
            return 0;
        }
        case VIDIOC_DQBUF:
            return do_dqbuf(h, static_cast<v4l2_buffer*>(arg));
        case VIDIOC_STREAMON:
            if (h.buffers.empty()) return fail(EINVAL);
            if (busy_at("streamon")) return fail(EBUSY);
            if (!h.streaming) {
                h.streaming = true;
                h.stream_on_ms = now_ms();
                h.delivered = 0;
                char t[16];
                snprintf(t, sizeof t, "%.4s", reinterpret_cast<const char*>(&S().cur_fourcc));
                trace("streamon " + std::string(t) + " " + std::to_string(S().cur_w) + "x" + std::to_string(S().cur_h) +
                      " " + std::to_string(S().cur_interval.num) + "/" + std::to_string(S().cur_interval.den));
            }
            return 0;
        case VIDIOC_STREAMOFF:
            if (h.streaming) trace("streamoff");
            h.streaming = false;
            for (Buffer& b : h.buffers) b.queued = false;
            return 0;
        default: {
            char t[64];
            snprintf(t, sizeof t, "ioctl 0x%lx ENOTTY", request);
            trace(t);
            return fail(ENOTTY);
        }
    }
}

int open_device(const char* path, int flags) {
    std::lock_guard<std::mutex> g(S().lock);
    refresh();
    std::string why;
    int e = S().config.unplugged || S().config.open == "missing" ? ENOENT
            : S().config.open == "denied"                   ? EACCES
            : S().config.open == "busy"                     ? EBUSY
                                                        : 0;
    if (e) {
        trace(std::string("open ") + path + " " + strerrorname_np(e));
        return fail(e);
    }
    int fd = memfd_create("standin-v4l2", (flags & O_CLOEXEC) ? MFD_CLOEXEC : 0);
    if (fd < 0) return -1;
    auto h = std::make_shared<Handle>();
    h->memfd = fd;
    h->nonblocking = flags & O_NONBLOCK;
    h->generation = S().generation;
    S().handles[fd] = h;
    trace(std::string("open ") + path + (h->nonblocking ? " nonblocking" : ""));
    return fd;
}

// The node as stat shows it: a character device while plugged in.
int stat_device(struct stat* st) {
    std::lock_guard<std::mutex> g(S().lock);
    if (S().config.unplugged) return fail(ENOENT);
    memset(st, 0, sizeof *st);
    st->st_mode = S_IFCHR | 0660;
    st->st_rdev = makedev(81, 0);
    st->st_nlink = 1;
    return 0;
}

// Readiness of one of our fds for poll: POLLIN, POLLERR, or 0.
short poll_bits(Handle& h) {
    int r = ready(h);
    return r < 0 ? short(POLLERR | POLLHUP) : r > 0 ? short(POLLIN | POLLRDNORM) : short(0);
}

}  // namespace

// --- what the program calls ---------------------------------------------------------

extern "C" {

// Tests look for this to know the stand-in is there.
__attribute__((visibility("default"))) int stopmo_standin_v4l2 = 1;

#define STANDIN_OPEN(name, real_name)                                            \
    __attribute__((visibility("default"))) int name(const char* path, int flags, ...) { \
        mode_t mode = 0;                                                         \
        if (flags & (O_CREAT | O_TMPFILE)) {                                     \
            va_list ap;                                                          \
            va_start(ap, flags);                                                 \
            mode = mode_t(va_arg(ap, int));                                      \
            va_end(ap);                                                          \
        }                                                                        \
        if (is_device(path)) return open_device(path, flags);                    \
        static OpenFn f = real<OpenFn>(real_name);                               \
        return f(path, flags, mode);                                             \
    }
STANDIN_OPEN(open, "open")
STANDIN_OPEN(open64, "open64")

__attribute__((visibility("default"))) int __open_2(const char* path, int flags) {
    if (is_device(path)) return open_device(path, flags);
    static OpenFn f = real<OpenFn>("open");
    return f(path, flags, 0);
}
__attribute__((visibility("default"))) int __open64_2(const char* path, int flags) {
    if (is_device(path)) return open_device(path, flags);
    static OpenFn f = real<OpenFn>("open64");
    return f(path, flags, 0);
}

#define STANDIN_OPENAT(name, real_name)                                                    \
    __attribute__((visibility("default"))) int name(int dirfd, const char* path, int flags, ...) { \
        mode_t mode = 0;                                                                   \
        if (flags & (O_CREAT | O_TMPFILE)) {                                               \
            va_list ap;                                                                    \
            va_start(ap, flags);                                                           \
            mode = mode_t(va_arg(ap, int));                                                \
            va_end(ap);                                                                    \
        }                                                                                  \
        if (path[0] == '/' && is_device(path)) return open_device(path, flags);    \
        static OpenatFn f = real<OpenatFn>(real_name);                                     \
        return f(dirfd, path, flags, mode);                                                \
    }
STANDIN_OPENAT(openat, "openat")
STANDIN_OPENAT(openat64, "openat64")

__attribute__((visibility("default"))) int close(int fd) {
    {
        std::lock_guard<std::mutex> g(S().lock);
        auto it = S().handles.find(fd);
        if (it != S().handles.end()) {
            std::shared_ptr<Handle> h = it->second;
            S().handles.erase(it);
            if (h.use_count() == 1) trace("close dqbuf=" + std::to_string(h->dqbuf_calls));
        }
    }
    return sys_close(fd);
}

__attribute__((visibility("default"))) int dup(int fd) {
    static DupFn f = real<DupFn>("dup");
    int copy = f(fd);
    std::lock_guard<std::mutex> g(S().lock);
    auto h = handle_of(fd);
    if (copy >= 0 && h) S().handles[copy] = h;
    return copy;
}

__attribute__((visibility("default"))) int ioctl(int fd, unsigned long request, ...) {
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    std::shared_ptr<Handle> h;
    {
        std::lock_guard<std::mutex> g(S().lock);
        h = handle_of(fd);
        if (h) {
            refresh();
            if (request != VIDIOC_DQBUF || !h->streaming || h->nonblocking) return do_ioctl(*h, request, arg);
        }
    }
    if (!h) {
        static IoctlFn f = real<IoctlFn>("ioctl");
        return f(fd, request, arg);
    }
    // A blocking dequeue waits for the picture (or for the device to go).
    for (;;) {
        {
            std::lock_guard<std::mutex> g(S().lock);
            refresh();
            if (!h->streaming || ready(*h) != 0) return do_ioctl(*h, request, arg);
        }
        usleep(2000);
    }
}

__attribute__((visibility("default"))) int poll(struct pollfd* fds, nfds_t n, int timeout) {
    static PollFn f = real<PollFn>("poll");
    bool ours = false;
    {
        std::lock_guard<std::mutex> g(S().lock);
        for (nfds_t i = 0; i < n; ++i) ours |= handle_of(fds[i].fd) != nullptr;
    }
    if (!ours) return f(fds, n, timeout);
    uint64_t end = now_ms() + uint64_t(timeout < 0 ? 0 : timeout);
    for (;;) {
        int count = 0;
        std::vector<struct pollfd> others;
        {
            std::lock_guard<std::mutex> g(S().lock);
            refresh();
            for (nfds_t i = 0; i < n; ++i) {
                auto h = handle_of(fds[i].fd);
                if (!h) continue;
                fds[i].revents = short(poll_bits(*h) & (fds[i].events | POLLERR | POLLHUP));
                count += fds[i].revents != 0;
            }
        }
        for (nfds_t i = 0; i < n; ++i) {
            bool mine;
            {
                std::lock_guard<std::mutex> g(S().lock);
                mine = handle_of(fds[i].fd) != nullptr;
            }
            if (mine) continue;
            struct pollfd one = fds[i];
            f(&one, 1, 0);
            fds[i].revents = one.revents;
            count += one.revents != 0;
        }
        if (count || timeout == 0 || (timeout > 0 && now_ms() >= end)) return count;
        usleep(1000);
    }
}

__attribute__((visibility("default"))) int select(int nfds, fd_set* rd, fd_set* wr, fd_set* ex, struct timeval* tv) {
    static SelectFn f = real<SelectFn>("select");
    std::vector<int> mine;
    {
        std::lock_guard<std::mutex> g(S().lock);
        for (auto& [fd, h] : S().handles)
            if (fd < nfds && ((rd && FD_ISSET(fd, rd)) || (ex && FD_ISSET(fd, ex)))) mine.push_back(fd);
    }
    if (mine.empty()) return f(nfds, rd, wr, ex, tv);
    // Ours only: a camera is waited on by itself.
    uint64_t end = tv ? now_ms() + uint64_t(tv->tv_sec) * 1000 + uint64_t(tv->tv_usec) / 1000 : 0;
    fd_set want_rd, want_ex;
    FD_ZERO(&want_rd);
    FD_ZERO(&want_ex);
    if (rd) want_rd = *rd;
    if (ex) want_ex = *ex;
    for (;;) {
        int count = 0;
        if (rd) FD_ZERO(rd);
        if (wr) FD_ZERO(wr);
        if (ex) FD_ZERO(ex);
        {
            std::lock_guard<std::mutex> g(S().lock);
            refresh();
            for (int fd : mine) {
                auto h = handle_of(fd);
                short bits = h ? poll_bits(*h) : short(POLLERR);
                if (rd && FD_ISSET(fd, &want_rd) && (bits & (POLLIN | POLLERR))) FD_SET(fd, rd), ++count;
                if (ex && FD_ISSET(fd, &want_ex) && (bits & POLLERR)) FD_SET(fd, ex), ++count;
            }
        }
        if (count || (tv && now_ms() >= end)) return count;
        usleep(1000);
    }
}

#define STANDIN_STAT(name, real_name)                                                      \
    __attribute__((visibility("default"))) int name(const char* path, struct stat* st) {   \
        if (is_device(path)) return stat_device(st);                                       \
        static StatFn f = real<StatFn>(real_name);                                         \
        return f(path, st);                                                                \
    }
STANDIN_STAT(stat, "stat")
STANDIN_STAT(lstat, "lstat")

__attribute__((visibility("default"))) int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
    if (path[0] == '/' && is_device(path)) return stat_device(st);
    static FstatatFn f = real<FstatatFn>("fstatat");
    return f(dirfd, path, st, flags);
}

// The node shows in listings of /dev after the real entries.
__attribute__((visibility("default"))) struct dirent* readdir(DIR* dir) {
    static ReaddirFn f = real<ReaddirFn>("readdir");
    struct dirent* e = f(dir);
    if (e || !getenv("STOPMO_STANDIN_V4L2")) return e;
    std::lock_guard<std::mutex> g(S().lock);
    refresh();
    if (S().config.unplugged || S().listed.count(dir)) return nullptr;
    std::string node = S().config.device;
    size_t slash = node.rfind('/');
    struct stat here {}, there {};
    if (slash == std::string::npos || fstat(dirfd(dir), &here) != 0 ||
        sys_stat(node.substr(0, slash ? slash : 1).c_str(), &there) != 0 || here.st_ino != there.st_ino ||
        here.st_dev != there.st_dev)
        return nullptr;
    S().listed.insert(dir);
    static struct dirent fake;
    memset(&fake, 0, sizeof fake);
    fake.d_ino = 1;
    fake.d_type = DT_CHR;
    snprintf(fake.d_name, sizeof fake.d_name, "%s", node.c_str() + slash + 1);
    return &fake;
}
__attribute__((visibility("default"))) struct dirent64* readdir64(DIR* dir) {
    return reinterpret_cast<struct dirent64*>(readdir(dir));
}
__attribute__((visibility("default"))) int closedir(DIR* dir) {
    static ClosedirFn f = real<ClosedirFn>("closedir");
    {
        std::lock_guard<std::mutex> g(S().lock);
        S().listed.erase(dir);
    }
    return f(dir);
}

}  // extern "C"
