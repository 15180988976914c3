// Choosing a camera's mode, the listing of --camera list, and opening a
// camera device as the card's source through the video back-end.
#include "pc/video_camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <tuple>

#include "pc/video_backend.h"
#include "pc/video_source.h"

namespace pc {

namespace {

// Packs the letters with the first in the lowest byte, so "YUYV" gives 0x56595559. The array
// reference takes only literals of exactly four letters, which is why "Y16 " carries its space: a
// shorter one does not compile.
constexpr uint32_t fourcc(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

struct KnownFormat {
    uint32_t fourcc;
    const char* ffmpeg;
    bool compressed;
};
// What cameras deliver and FFmpeg's capture input reads.
constexpr KnownFormat kKnown[] = {
    {fourcc("YUYV"), "yuyv422", false}, {fourcc("UYVY"), "uyvy422", false}, {fourcc("YVYU"), "yvyu422", false},
    {fourcc("NV12"), "nv12", false},    {fourcc("NV21"), "nv21", false},    {fourcc("YU12"), "yuv420p", false},
    {fourcc("422P"), "yuv422p", false}, {fourcc("GREY"), "gray", false},    {fourcc("Y16 "), "gray16le", false},
    {fourcc("RGB3"), "rgb24", false},   {fourcc("BGR3"), "bgr24", false},   {fourcc("RGBP"), "rgb565le", false},
    {fourcc("MJPG"), "mjpeg", true},    {fourcc("JPEG"), "mjpeg", true},    {fourcc("H264"), "h264", true},
};

// Null means the card cannot take the format. The pointer goes into the constant table, so it
// stays valid for the whole run.
const KnownFormat* known(uint32_t code) {
    for (const KnownFormat& k : kKnown)
        if (k.fourcc == code) return &k;
    return nullptr;
}

// The card shows its 320 x 200 samples on a 4:3 screen.
constexpr double kCardAspect = 4.0 / 3.0;
constexpr int kMinWidth = 512, kMinHeight = 400;
// Faster than this does not help a grab and costs the host.
constexpr double kEnoughFps = 30.5;

// Takes the fastest rate up to kEnoughFps or, when all are above it, the slowest of those. With
// 60, 30 and 15 offered, 60 is held first, 30 replaces it because 60 is over the limit, and 15
// loses to 30. With no usable interval the result is 0/0, whose fps() is 0.
CameraInterval best_interval(const CameraSize& size) {
    CameraInterval best;
    for (const CameraInterval& i : size.intervals) {
        double f = i.fps();
        if (f <= 0) continue;
        double b = best.fps();
        bool better = b == 0 || (f <= kEnoughFps ? (b > kEnoughFps || f > b) : (b > kEnoughFps && f < b));
        if (better) best = i;
    }
    return best;
}

std::string fps_text(const CameraInterval& i) {
    char text[32];
    double f = i.fps();
    // An interval of 1001/30000 is 0.03 away from a whole number and prints as "29.97", while 1/30
    // prints as "30".
    if (std::fabs(f - std::round(f)) < 0.01)
        snprintf(text, sizeof text, "%.0f", f);
    else
        snprintf(text, sizeof text, "%.2f", f);
    return text;
}

}  // namespace

// Walks the widths on the range's grid and keeps the 4:3 size nearest 640 wide whose height is on
// the grid too. Failing that, it fits width and height separately, and the shape may then differ
// from 4:3. The intervals are left empty.
CameraSize size_in_range(const CameraSizeRange& r) {
    auto on_grid = [](int v, int lo, int hi, int step) { return v >= lo && v <= hi && (step <= 0 || (v - lo) % step == 0); };
    CameraSize best;
    // A continuous range has step 0; without the floor of 1 the loop would never advance.
    int step = std::max(r.step_width, 1);
    for (int w = r.min_width; w <= r.max_width; w += step) {
        // Only widths divisible by 4 have a whole 4:3 height. The smallest that meets both
        // minimums is 536, with height 402, since 532 gives 399.
        if (w * 3 % 4) continue;
        int h = w * 3 / 4;
        if (w < kMinWidth || h < kMinHeight || !on_grid(h, r.min_height, r.max_height, r.step_height)) continue;
        // The strict comparison keeps the narrower of two equally near widths: 636 stays when 644
        // comes.
        if (best.width == 0 || std::abs(w - 640) < std::abs(best.width - 640)) best = {w, h, {}};
    }
    if (best.width) return best;
    // Rounds down to the grid counted from lo, not from zero: 640 in a range from 176 in steps of
    // 48 becomes 176 + 9 * 48 = 608. The inner max keeps clamp's bounds in order when hi is below
    // lo, which clamp requires.
    auto fit = [](int want, int lo, int hi, int step) {
        int v = std::clamp(want, lo, std::max(lo, hi));
        return step > 0 ? lo + (v - lo) / step * step : v;
    };
    return {fit(640, r.min_width, r.max_width, r.step_width), fit(480, r.min_height, r.max_height, r.step_height), {}};
}

// Intervals are seconds a picture, so the fastest is the smallest fraction and a rate of 30 or
// less means an interval of at least 1/30. The early returns settle the ranges lying wholly on one
// side of 30; the rest is solved in integers, so rounding cannot push an exact 30 to the wrong
// side.
CameraInterval interval_in_range(CameraInterval fastest, CameraInterval slowest, CameraInterval step) {
    // In whole numbers: interval a/b is at least 1/30 s when 30a >= b.
    auto at_most_30 = [](CameraInterval i) { return uint64_t(i.num) * 30 >= i.den; };
    if (!fastest.den || !slowest.den) return fastest;
    if (at_most_30(fastest)) return fastest;
    if (!at_most_30(slowest)) return slowest;
    if (!step.num || !step.den) return {1, 30};
    // The least k with fastest + k step >= 1/30.
    uint64_t a = fastest.num, b = fastest.den, c = step.num, d = step.den;
    // Multiplying a/b + k c/d >= 1/30 by 30bd gives k * 30cb >= bd - 30ad. The difference is
    // positive because the fastest interval is already known to be under 1/30, so the unsigned
    // subtraction does not wrap.
    uint64_t need = b * d - 30 * a * d, per = 30 * c * b;
    // Rounds up. From 1/60 in steps of 1/100, need is 3000 and per is 1800, so k is 2 and the
    // interval 220/6000 = 11/300, about 27.3 fps; k = 1 would give 37.5.
    uint64_t k = (need + per - 1) / per;
    uint64_t num = a * d + k * c * b, den = b * d;
    uint64_t g = std::gcd(num, den);
    CameraInterval i{uint32_t(num / g), uint32_t(den / g)};
    // The last step can overshoot the end of the range, and then the slowest interval is the
    // answer.
    return double(i.num) / i.den <= double(slowest.num) / slowest.den ? i : slowest;
}

// Unpacks in the order fourcc() packs, lowest byte first. Unprintable bytes show as '?', and
// padding spaces at the end are dropped, so "Y16 " reads "Y16".
std::string fourcc_text(uint32_t code) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        char c = char((code >> (8 * i)) & 0xFF);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string ffmpeg_pixel_format(uint32_t code) {
    const KnownFormat* k = known(code);
    return k ? k->ffmpeg : "";
}

std::string CameraMode::text() const {
    std::string t = pixel_format + " " + std::to_string(width) + "x" + std::to_string(height);
    if (interval.fps() > 0) t += " at " + fps_text(interval) + " fps";
    return t;
}

// Each usable size gets a rank in which smaller is better at every place, and tuples compare from
// the left, so a later place counts only when all earlier ones tie. Between 640x480 and 1280x960
// the shape ties and the smaller area wins; 1280x720 loses to both on shape, whatever its rate.
std::optional<CameraMode> choose_camera_mode(const CameraDevice& device) {
    std::optional<CameraMode> best;
    // Ordered: big enough first, then nearest to 4:3, then (when big
    // enough) the smaller or (when not) the larger, then the faster, then
    // uncompressed.
    using Rank = std::tuple<int, double, long, double, int>;
    // Means nothing until best is set: a zeroed rank would beat every real one, hence the !best
    // test below.
    Rank best_rank{};
    for (const CameraFormat& f : device.formats) {
        const KnownFormat* k = known(f.fourcc);
        if (!k) continue;
        for (const CameraSize& s : f.sizes) {
            if (s.width <= 0 || s.height <= 0) continue;
            bool enough = s.width >= kMinWidth && s.height >= kMinHeight;
            long area = long(s.width) * s.height;
            CameraInterval rate = best_interval(s);
            // Rates above the limit count as equal, so 60 fps gains nothing over 31. A size
            // without rates counts as 0 and can still be chosen.
            double fps = std::min(rate.fps(), kEnoughFps);
            Rank rank{enough ? 0 : 1, std::fabs(double(s.width) / s.height - kCardAspect), enough ? area : -area,
                      -fps, k->compressed ? 1 : 0};
            // On a full tie the mode the device lists first stays.
            if (!best || rank < best_rank) {
                best_rank = rank;
                best = CameraMode{k->ffmpeg, s.width, s.height, rate};
            }
        }
    }
    return best;
}

// An empty result also promises that choose_camera_mode() finds a mode for the same device data;
// make_camera_source() relies on that.
std::string camera_refusal(const CameraDevice& device) {
    if (!device.trouble.empty()) return device.trouble;
    if (!device.capture) return "not a camera (it delivers no pictures)";
    if (choose_camera_mode(device)) return "";
    std::string sends;
    for (const CameraFormat& f : device.formats) sends += (sends.empty() ? "" : ", ") + fourcc_text(f.fourcc);
    return "nothing the card can take" + (sends.empty() ? std::string(": it lists no formats") : ": it sends " + sends);
}

std::string camera_list_text(const std::vector<CameraDevice>& devices) {
    std::string t;
    size_t shown = 0;
    for (const CameraDevice& d : devices) {
        // Skipped before counting, so a host with only such nodes still gets the advice for no
        // devices.
        if (!d.capture) continue;
        if (shown++ == 0) t += "Video capture devices:\n";
        t += "  " + d.path;
        if (!d.trouble.empty()) {
            t += "  " + d.trouble + "\n";
            continue;
        }
        t += "  \"" + d.name + "\" (" + d.driver + ")\n";
        for (const CameraFormat& f : d.formats) {
            std::string ff = ffmpeg_pixel_format(f.fourcc);
            t += "    " + fourcc_text(f.fourcc) + " " + f.description +
                 (ff.empty() ? " (not used: the card cannot take it)" : " (" + ff + ")") + "\n";
            for (const CameraSize& s : f.sizes) {
                t += "      " + std::to_string(s.width) + "x" + std::to_string(s.height);
                std::string rates;
                for (const CameraInterval& i : s.intervals)
                    if (i.fps() > 0) rates += (rates.empty() ? "" : ", ") + fps_text(i);
                if (!rates.empty()) t += " at " + rates + " fps";
                t += "\n";
            }
        }
        // The same choice that opening the camera makes, so the listing names the mode that would
        // be asked for.
        std::optional<CameraMode> mode = choose_camera_mode(d);
        t += mode ? "    the card uses " + mode->text() + "\n" : "    nothing the card can take\n";
    }
    if (shown == 0)
        t += "No video capture devices found.\n"
             "  Is the camera plugged in (try another cable or port)? Is your user in\n"
             "  the video group (see 'groups'; after 'sudo adduser $USER video', log in\n"
             "  again)? Is another program holding the camera?\n";
    t += "Other sources for --camera:\n"
         "  test                 a moving test scene (the default)\n"
         "  still.png            a picture: PNG, JPEG, GIF, BMP, TIFF, WebP, ...\n"
         "  takes/               a folder of pictures, one a grab in name order\n"
         "  clip.mp4             a video file, the picture of the moment\n"
         "  /dev/video0          a camera device, by its path\n"
         "  none                 no digitizer card\n";
    return t;
}

// Does not look at the device itself; that is left to prepare. Without the back-end the result is
// a dead source carrying the same reason as *why.
std::unique_ptr<VideoSource> make_camera_source(const std::string& device, std::string* why) {
    std::string reason;
    const VideoBackend* backend = video_backend(&reason);
    if (!backend) {
        reason = device + ": " + reason;
        if (why) *why = reason;
        return make_dead_source(reason);
    }
    CaptureInput in;
    in.url = device;
    in.format = "video4linux2";
    in.name = device;
    // Asked again at each opening, so that a camera refused a first time
    // (busy, denied, unplugged) comes back in the mode chosen for it, and one
    // that sends nothing the card can take is refused with the reason.
    in.prepare = [device](CaptureInput& input, std::string* why) {
        // The lambda holds its own copy of the path, since it runs after this function's parameter
        // is gone.
        CameraDevice d = query_camera(device);
        std::string refusal = camera_refusal(d);
        if (!refusal.empty()) {
            if (why) *why = refusal;
            return false;
        }
        CameraMode mode = *choose_camera_mode(d);
        // Replaces the whole list, so a framerate set at an earlier opening does not linger when
        // the new mode has none.
        input.options = {{"input_format", mode.pixel_format},
                         {"video_size", std::to_string(mode.width) + "x" + std::to_string(mode.height)}};
        // A rate is the interval turned over: 1001/30000 s becomes "30000/1001".
        if (mode.interval.fps() > 0)
            input.options.push_back(
                {"framerate", std::to_string(mode.interval.den) + "/" + std::to_string(mode.interval.num)});
        input.description = device + " " + mode.text();
        return true;
    };
    return backend->capture(in);
}

}  // namespace pc
