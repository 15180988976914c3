// Decoding one video stream with FFmpeg into the card's picture area: files
// of any format it reads, and camera devices through its capture inputs.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "pc/video_source.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace pc {

class FfmpegReader {
public:
    FfmpegReader() = default;
    ~FfmpegReader();
    FfmpegReader(const FfmpegReader&) = delete;
    FfmpegReader& operator=(const FfmpegReader&) = delete;

    // A file (format null: FFmpeg finds out what it holds), or a device
    // through the named input format ("video4linux2").
    bool open(const std::string& url, const char* format, std::string* why);
    // The next picture and its time from the stream's start: 1, 0 at the
    // end of the stream, -1 on an error.
    int next(LumaFrame& out, int64_t* pts_us);
    // Back to the last key picture at or before us; pictures follow from there.
    bool seek(int64_t us);
    // The time one picture lasts.
    int64_t frame_us() const;
    // The input format FFmpeg chose, as it names it.
    std::string format_name() const;
    // Makes a blocking read give up (from another thread).
    void interrupt() { stop_ = true; }

private:
    int receive(LumaFrame& out, int64_t* pts_us);

    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* dec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* pkt_ = nullptr;
    SwsContext* sws_ = nullptr;
    int stream_ = -1;
    bool draining_ = false;
    int64_t last_pts_us_ = -1;
    std::atomic<bool> stop_{false};
};

}  // namespace pc
