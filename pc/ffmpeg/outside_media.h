// The one way media from outside (a video or photo a user downloaded, the
// files and folders given to the card) are opened: exactly the named file,
// read by one of the demuxers that read a single file, never a playlist, a
// concatenation list, a numbered pattern or anything else that would have
// FFmpeg open further files or URLs on the file's say.
#pragma once
#include <string>

struct AVFormatContext;
struct AVIOContext;
struct AVIOInterruptCB;

namespace pc::media {

// The demuxers taken, by FFmpeg's names, and what a user calls them.
struct AllowedFormat {
    const char* demuxer;
    const char* what;
};
extern const AllowedFormat kAllowedFormats[];
extern const int kAllowedFormatCount;

// The words for a file that is refused, or that FFmpeg does not read at all.
constexpr const char* kNotImportable = "not a picture or video that can be imported";

class OutsideMedia {
public:
    OutsideMedia() = default;
    ~OutsideMedia();
    OutsideMedia(const OutsideMedia&) = delete;
    OutsideMedia& operator=(const OutsideMedia&) = delete;

    // 0 when the file is open with its streams' headers read, else a
    // negative FFmpeg error code (AVERROR(ENOENT) when there is no such
    // file) with *why, when given, saying why in words (no file name).
    // `interrupt`, when given, lets a blocking read give up.
    int open(const std::string& path, std::string* why, const AVIOInterruptCB* interrupt = nullptr);
    AVFormatContext* context() const { return fmt_; }
    // Whether the open file is one still picture rather than a moving
    // sequence (its reader is one of the single-picture ones).
    bool still() const;

private:
    void close();

    int fd_ = -1;
    AVIOContext* pb_ = nullptr;
    AVFormatContext* fmt_ = nullptr;
};

// FFmpeg's own log lines kept off the terminal: whoever opens or writes
// media says what went wrong in a line of its own.
void quiet_ffmpeg_log();

}  // namespace pc::media
