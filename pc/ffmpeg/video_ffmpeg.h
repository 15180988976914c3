// Decoding one video stream with FFmpeg into the card's picture area: files
// of any format it reads, and camera devices through its capture inputs.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pc/ffmpeg/outside_media.h"
#include "pc/video_source.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace pc {

class FfmpegReader {
public:
    friend int ffmpeg_reader_interrupted(void*);
    FfmpegReader() = default;
    ~FfmpegReader();
    FfmpegReader(const FfmpegReader&) = delete;
    FfmpegReader& operator=(const FfmpegReader&) = delete;

    using Options = std::vector<std::pair<std::string, std::string>>;
    // A file (format null: opened as media from outside), or a live input
    // through the named input format ("video4linux2") with that format's
    // options. A live input is read without blocking: next() answers
    // kNotYet while no picture has come, and kDamaged for a picture that
    // came broken (flagged by the device, cut short, undecodable).
    bool open(const std::string& url, const char* format, std::string* why, const Options& options = {},
              bool live = false);
    static constexpr int kNotYet = 2;
    static constexpr int kDamaged = 3;
    // The next picture and its time from the stream's start: 1, 0 at the
    // end of the stream, -1 on an error (error() tells which).
    int next(LumaFrame& out, int64_t* pts_us);
    // FFmpeg's code of the last failure (a negative errno, or one of its own).
    int error() const { return error_; }
    // The last failure was a picture layout the converter cannot take.
    bool unsupported() const { return unsupported_; }
    // Back to the last key picture at or before us; pictures follow from there.
    bool seek(int64_t us);
    // The time one picture lasts.
    int64_t frame_us() const;
    // A file that holds one still picture rather than a moving sequence.
    bool still() const { return file_.still(); }
    // Makes a blocking read give up (from another thread).
    void interrupt() { stop_ = true; }
    // Gives up also when this says so (asked from FFmpeg's waits); before open().
    void give_up_when(std::function<bool()> ask) { give_up_ = std::move(ask); }

private:
    bool open_failed(const std::string& url, const std::string& what, int code, std::string* why);
    bool open_file(const std::string& path, std::string* why);
    bool open_decoder(const std::string& url, std::string* why);
    int receive(LumaFrame& out, int64_t* pts_us);

    media::OutsideMedia file_;
    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* dec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* pkt_ = nullptr;
    SwsContext* sws_ = nullptr;
    int stream_ = -1;
    bool draining_ = false;
    int64_t last_pts_us_ = -1;
    int error_ = 0;
    bool unsupported_ = false;
    bool live_ = false;
    std::atomic<bool> stop_{false};
    std::function<bool()> give_up_;
};

}  // namespace pc
