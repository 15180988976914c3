// Animated pictures and videos through FFmpeg's libraries: H.264 in MP4,
// VP9 in WebM, GIF and animated PNG, each picture with its own start and
// length, so the file keeps the movie's timing exactly where the format
// allows.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/movie/exposure_picture.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace movietool {

enum class Format { Gif, Mp4, Webm, Apng };

struct VideoSettings {
    Format format;
    int width, height;
    bool loop;            // GIF and animated PNG: round again after the end
    int tickNum, tickDen;  // the time base of starts and lengths
};

// The encoder a format needs, as FFmpeg names it.
const char* encoder_name(Format format);
// Whether the encoder is there in the FFmpeg libraries on this machine.
bool encoder_present(Format format);

class VideoOut {
public:
    VideoOut() = default;
    ~VideoOut();
    VideoOut(const VideoOut&) = delete;
    VideoOut& operator=(const VideoOut&) = delete;

    bool open(const std::string& path, const VideoSettings& settings, std::string* error);
    // One picture of width x height colour numbers into `colours`.
    bool add(const uint8_t* pixels, const Colours& colours, int64_t start, int64_t length, std::string* error);
    // The encoder's last pictures and the file's end; false when any write failed.
    bool finish(std::string* error);

private:
    bool drain(std::string* error);
    bool failed(int code, const char* what, std::string* error);

    VideoSettings settings_{};
    AVFormatContext* out_ = nullptr;
    AVCodecContext* enc_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    std::vector<uint8_t> rgb_;
    std::map<int64_t, int64_t> lengths_;  // start -> length, for the packets' durations
    int64_t lastLength_ = 0;
    bool opened_ = false;
};

}  // namespace movietool
