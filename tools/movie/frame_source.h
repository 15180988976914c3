// Pictures in from outside: the frames of a video file one after another,
// or the one picture of an image file, as 8-bit RGB. Files are opened as
// media from outside (exactly the file named, no lists or patterns);
// PNGs are read by the PNG reader stopmo-convert uses.
#pragma once
#include <string>
#include <vector>

#include "pc/ffmpeg/outside_media.h"
#include "tools/convert/png_file.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace movietool {

// How to turn a stored picture to see it upright: mirrored left for right
// first, then turned clockwise by quarter turns.
struct Upright {
    bool mirror = false;
    int turns = 0;
};

// A picture as it came out of the decoder, with how it is to be seen; it
// becomes RGB on whichever thread converts it.
class RawPicture {
public:
    RawPicture() = default;
    ~RawPicture();
    RawPicture(RawPicture&& other) noexcept;
    RawPicture& operator=(RawPicture&& other) noexcept;
    RawPicture(const RawPicture&) = delete;
    RawPicture& operator=(const RawPicture&) = delete;
    // As 8-bit RGB, upright; false with a message when it cannot be.
    bool convert(convert::RgbImage* out, std::string* error);

private:
    friend class FrameSource;
    AVFrame* frame_ = nullptr;  // null: the picture is ready_ (a PNG's)
    convert::RgbImage ready_;
    int shown_width_ = 0;  // the width its pixels are seen at, made square
    Upright upright_;
};

class FrameSource {
public:
    FrameSource() = default;
    ~FrameSource();
    FrameSource(const FrameSource&) = delete;
    FrameSource& operator=(const FrameSource&) = delete;

    bool open(const std::string& path, std::string* error);
    // The next picture: 1, 0 at the end, -1 on damage (with a message),
    // also when the file ends before any picture came.
    int next(convert::RgbImage* out, std::string* error);
    // The same, left as the decoder gives it (for another thread to convert).
    int next(RawPicture* out, std::string* error);
    // Pictures a second as the file says, 0 when it does not.
    double rate() const { return rate_; }
    // How many pictures the file says it holds, 0 when it does not say.
    long count() const { return count_; }
    // Whether the file is a still picture rather than a video.
    bool still() const { return still_; }

private:
    Upright upright() const;

    pc::media::OutsideMedia media_;
    AVFormatContext* in_ = nullptr;  // media_'s
    convert::RgbImage png_;          // a PNG's picture, read whole on opening
    AVCodecContext* dec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int stream_ = -1;
    double rate_ = 0;
    long count_ = 0;
    // Quarter turns clockwise that show the stream's pictures upright (phones
    // keep an upright video as turned pictures and say so beside them).
    int stream_turns_ = 0;
    long delivered_ = 0;
    bool still_ = false, draining_ = false, ended_ = false;
};

// FFmpeg's text for an error code.
std::string av_error_text(int code);

}  // namespace movietool
