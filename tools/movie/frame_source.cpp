#include "tools/movie/frame_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace movietool {

namespace {

// Larger pictures are surely not meant for a 320 x 200 screen.
constexpr int kMaxSide = 10000;

}  // namespace

std::string av_error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(code, text, sizeof text);
    return text;
}

FrameSource::~FrameSource() {
    avcodec_free_context(&dec_);
    avformat_close_input(&in_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    sws_freeContext(sws_);
}

bool FrameSource::open(const std::string& path, std::string* error) {
    av_log_set_level(AV_LOG_ERROR);
    int rc = avformat_open_input(&in_, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        *error = rc == AVERROR(ENOENT) ? "Picture not found." : "not a picture or video FFmpeg reads (" + av_error_text(rc) + ")";
        return false;
    }
    rc = avformat_find_stream_info(in_, nullptr);
    const AVCodec* codec = nullptr;
    if (rc >= 0) rc = stream_ = av_find_best_stream(in_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (rc < 0 || !codec) {
        *error = "holds no pictures";
        return false;
    }
    AVStream* st = in_->streams[stream_];
    dec_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!dec_ || !frame_ || !packet_ || avcodec_parameters_to_context(dec_, st->codecpar) < 0 ||
        (rc = avcodec_open2(dec_, codec, nullptr)) < 0) {
        *error = "cannot decode its pictures";
        return false;
    }
    std::string format = in_->iformat->name;
    still_ = format == "image2" || (format.size() > 5 && format.compare(format.size() - 5, 5, "_pipe") == 0);
    AVRational r = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (!still_ && r.num > 0 && r.den > 0) rate_ = av_q2d(r);
    count_ = long(st->nb_frames);
    return true;
}

int FrameSource::next(convert::RgbImage* out, std::string* error) {
    while (!ended_) {
        int rc = avcodec_receive_frame(dec_, frame_);
        if (rc == 0) return convert_frame(out, error) ? 1 : -1;
        if (rc == AVERROR_EOF) break;
        if (rc != AVERROR(EAGAIN)) {
            *error = "damaged picture (" + av_error_text(rc) + ")";
            return -1;
        }
        if (draining_) break;
        rc = av_read_frame(in_, packet_);
        if (rc < 0) {
            // The end of the file: what the decoder still holds comes out.
            draining_ = true;
            avcodec_send_packet(dec_, nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) {
            rc = avcodec_send_packet(dec_, packet_);
            // A damaged packet in a video loses its picture, not the rest.
            if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
                av_packet_unref(packet_);
                *error = "damaged picture (" + av_error_text(rc) + ")";
                return -1;
            }
        }
        av_packet_unref(packet_);
    }
    ended_ = true;
    return 0;
}

bool FrameSource::convert_frame(convert::RgbImage* out, std::string* error) {
    int w = frame_->width, h = frame_->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        *error = "picture too large";
        return false;
    }
    sws_ = sws_getCachedContext(sws_, w, h, AVPixelFormat(frame_->format), w, h, AV_PIX_FMT_RGBA, SWS_POINT,
                                nullptr, nullptr, nullptr);
    if (!sws_) {
        *error = "cannot convert its pictures";
        return false;
    }
    rgba_.resize(size_t(w) * h * 4);
    uint8_t* dst[1] = {rgba_.data()};
    int stride[1] = {w * 4};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, h, dst, stride);
    av_frame_unref(frame_);
    out->width = w;
    out->height = h;
    out->rgb.resize(size_t(w) * h * 3);
    out->index.clear();
    out->palette.clear();
    // See-through pictures are laid over black, as stopmo-convert lays them.
    for (size_t i = 0; i < size_t(w) * h; ++i)
        for (int c = 0; c < 3; ++c) out->rgb[i * 3 + c] = uint8_t((rgba_[i * 4 + c] * rgba_[i * 4 + 3] + 127) / 255);
    return true;
}

}  // namespace movietool
