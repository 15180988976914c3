#include "pc/ffmpeg/outside_media.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pc::media {

// Each reads the one file it is given and nothing beside it. Left out on
// purpose: playlists and manifests (hls, dash), concatenation lists
// (concat), the numbered-sequence reader (image2), and pictures that may
// name other files inside them (svg).
const AllowedFormat kAllowedFormats[] = {
    {"png_pipe", "PNG"},
    {"apng", "animated PNG"},
    {"jpeg_pipe", "JPEG"},
    {"gif", "GIF"},
    {"gif_pipe", "GIF"},
    {"bmp_pipe", "BMP"},
    {"tiff_pipe", "TIFF"},
    {"webp_pipe", "WebP"},
    {"ppm_pipe", "PPM"},
    {"pgm_pipe", "PGM"},
    {"pbm_pipe", "PBM"},
    {"pam_pipe", "PAM"},
    {"qoi_pipe", "QOI"},
    {"mov,mp4,m4a,3gp,3g2,mj2", "MP4, MOV, 3GP"},
    {"matroska,webm", "Matroska, WebM"},
    {"avi", "AVI"},
    {"mpegts", "MPEG-TS"},
    {"mpeg", "MPEG program stream (.mpg, .vob)"},
    {"flv", "FLV"},
    {"ogg", "Ogg"},
    {"asf", "ASF, WMV"},
    {"yuv4mpegpipe", "Y4M"},
    {"mjpeg", "Motion JPEG"},
};
const int kAllowedFormatCount = int(sizeof kAllowedFormats / sizeof kAllowedFormats[0]);

namespace {

constexpr int kBufferBytes = 64 * 1024;

bool allowed(const char* demuxer) {
    for (const AllowedFormat& f : kAllowedFormats)
        if (std::strcmp(f.demuxer, demuxer) == 0) return true;
    return false;
}

// What a refused file is, in a user's words.
std::string refused_kind(const AVInputFormat* format) {
    const std::string name = format->name;
    if (name == "hls" || name == "dash" || name == "webm_dash_manifest") return "it is a playlist";
    if (name == "concat") return "it is a concatenation list";
    if (name == "image2") return "it is a numbered pattern";
    return std::string("it is ") + (format->long_name ? format->long_name : format->name);
}

std::string av_error(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int read_file(void* opaque, uint8_t* buffer, int size) {
    int fd = *static_cast<int*>(opaque);
    for (;;) {
        ssize_t n = ::read(fd, buffer, size_t(size));
        if (n > 0) return int(n);
        if (n == 0) return AVERROR_EOF;
        if (errno != EINTR) return AVERROR(errno);
    }
}

int64_t seek_file(void* opaque, int64_t offset, int whence) {
    int fd = *static_cast<int*>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat st;
        return ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
    }
    off_t at = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

// Whatever a demuxer would open beside the file (the files a list names,
// the references of a movie) is refused.
int refuse_open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

void quiet_ffmpeg_log() { av_log_set_level(AV_LOG_QUIET); }

OutsideMedia::~OutsideMedia() { close(); }

bool OutsideMedia::still() const {
    if (!fmt_ || !fmt_->iformat) return false;
    const std::string name = fmt_->iformat->name;
    return name.size() > 5 && name.compare(name.size() - 5, 5, "_pipe") == 0;
}

void OutsideMedia::close() {
    avformat_close_input(&fmt_);  // leaves our own reader alone
    if (pb_) av_freep(&pb_->buffer);
    avio_context_free(&pb_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int OutsideMedia::open(const std::string& path, std::string* why, const AVIOInterruptCB* interrupt) {
    quiet_ffmpeg_log();
    close();
    auto fail = [&](int code, const std::string& text) {
        close();
        if (why) *why = text;
        return code;
    };
    // Not blocking on the open: a named pipe or a device is refused below
    // rather than waited for.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        int e = errno;
        return fail(AVERROR(e), e == ENOENT ? "no such file" : std::strerror(e));
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(AVERROR(EINVAL), std::string(kNotImportable) + " (it is not a plain file)");
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer) pb_ = avio_alloc_context(buffer, kBufferBytes, 0, &fd_, read_file, nullptr, seek_file);
    if (!pb_) {
        av_free(buffer);
        return fail(AVERROR(ENOMEM), "out of memory");
    }
    // By what the file holds, whatever its name says: no name goes to the
    // probe, so none can pick a reader of patterns or lists.
    const AVInputFormat* format = nullptr;
    int rc = av_probe_input_buffer2(pb_, &format, nullptr, nullptr, 0, 0);
    if (rc < 0 || !format) return fail(rc < 0 ? rc : AVERROR_INVALIDDATA, kNotImportable);
    if (!allowed(format->name))
        return fail(AVERROR(EPERM), std::string(kNotImportable) + " (" + refused_kind(format) + ")");

    fmt_ = avformat_alloc_context();
    if (!fmt_) return fail(AVERROR(ENOMEM), "out of memory");
    fmt_->pb = pb_;
    fmt_->flags |= AVFMT_FLAG_CUSTOM_IO;
    fmt_->io_open = refuse_open;
    if (interrupt) fmt_->interrupt_callback = *interrupt;
    if ((rc = avformat_open_input(&fmt_, path.c_str(), format, nullptr)) < 0)
        return fail(rc, std::string(kNotImportable) + " (" + av_error(rc) + ")");
    if ((rc = avformat_find_stream_info(fmt_, nullptr)) < 0)
        return fail(rc, "damaged (" + av_error(rc) + ")");
    return 0;
}

}  // namespace pc::media
