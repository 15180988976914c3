#include "tools/movie/frame_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace movietool {

namespace {

constexpr int kMaxSide = convert::kMaxPictureSide;

// Quarter turns clockwise that a display matrix asks for, 0 to 3.
int turns_of(const uint8_t* matrix) {
    if (!matrix) return 0;
    double ccw = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(ccw)) return 0;
    return ((-int(std::lround(ccw / 90)) % 4) + 4) % 4;
}

// The orientation code a photo carries: 1 upright, 2 to 8 mirrored and
// turned (the mirror comes first).
Upright upright_of_code(int code) {
    static constexpr Upright kOrientation[9] = {{false, 0}, {false, 0}, {true, 0}, {false, 2}, {true, 2},
                                                {true, 3},  {false, 1}, {true, 1}, {false, 3}};
    return code >= 1 && code <= 8 ? kOrientation[code] : Upright{};
}

void make_upright(convert::RgbImage* im, Upright u) {
    const int turns = u.turns % 4;
    if (!u.mirror && turns == 0) return;
    const int w = im->width, h = im->height;
    const int ow = turns % 2 ? h : w, oh = turns % 2 ? w : h;
    std::vector<uint8_t> out(im->rgb.size());
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            int sx = x, sy = y;  // in the mirrored picture
            if (turns == 1) sx = y, sy = h - 1 - x;
            else if (turns == 2) sx = w - 1 - x, sy = h - 1 - y;
            else if (turns == 3) sx = w - 1 - y, sy = x;
            if (u.mirror) sx = w - 1 - sx;
            std::memcpy(&out[(size_t(y) * ow + x) * 3], &im->rgb[(size_t(sy) * w + sx) * 3], 3);
        }
    im->rgb.swap(out);
    im->width = ow;
    im->height = oh;
}

}  // namespace

std::string av_error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(code, text, sizeof text);
    return text;
}

FrameSource::~FrameSource() {
    avcodec_free_context(&dec_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
}

bool FrameSource::open(const std::string& path, std::string* error) {
    // A PNG is read as stopmo-convert reads it: both take the same ones,
    // and refuse the same ones for the same fault.
    if (convert::is_png(path)) {
        still_ = true;
        if (!convert::read_png(path, &png_, error)) return false;
        // Its colours are chosen with the movie's, as any other picture's.
        png_.index.clear();
        png_.palette.clear();
        return true;
    }
    int rc = media_.open(path, error);
    if (rc < 0) {
        if (rc == AVERROR(ENOENT)) *error = "Picture not found.";
        return false;
    }
    in_ = media_.context();
    const AVCodec* codec = nullptr;
    rc = stream_ = av_find_best_stream(in_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (rc < 0 || !codec) {
        *error = "holds no pictures";
        return false;
    }
    AVStream* st = in_->streams[stream_];
    dec_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    // A video's pictures are decoded on every core; a still picture is one
    // of many decoded side by side, each on a core of its own.
    if (dec_) dec_->thread_count = media_.still() ? 1 : 0;
    if (!dec_ || !frame_ || !packet_ || avcodec_parameters_to_context(dec_, st->codecpar) < 0 ||
        (rc = avcodec_open2(dec_, codec, nullptr)) < 0) {
        *error = "cannot decode its pictures";
        return false;
    }
    still_ = media_.still();
    AVRational r = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (!still_ && r.num > 0 && r.den > 0) rate_ = av_q2d(r);
    count_ = long(st->nb_frames);
    stream_turns_ = turns_of(av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    return true;
}

int FrameSource::next(convert::RgbImage* out, std::string* error) {
    RawPicture raw;
    int rc = next(&raw, error);
    return rc == 1 && !raw.convert(out, error) ? -1 : rc;
}

int FrameSource::next(RawPicture* out, std::string* error) {
    av_frame_free(&out->frame_);
    if (still_ && !in_) {
        if (ended_) return 0;
        ended_ = true;
        out->ready_ = png_;
        ++delivered_;
        return 1;
    }
    while (!ended_) {
        int rc = avcodec_receive_frame(dec_, frame_);
        if (rc == 0) {
            int w = frame_->width, h = frame_->height;
            if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
                av_frame_unref(frame_);
                *error = "picture " + convert::too_large(w, h);
                return -1;
            }
            // Pixels that are not square (some camcorders' and DVDs' videos)
            // are made square by the width, so the picture keeps the shape it
            // is seen in.
            AVRational sar = av_guess_sample_aspect_ratio(in_, in_->streams[stream_], frame_);
            if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
                w = int(std::clamp<long>(std::lround(double(w) * sar.num / sar.den), 1, kMaxSide));
            out->shown_width_ = w;
            out->upright_ = upright();
            out->frame_ = av_frame_alloc();
            if (!out->frame_) {
                *error = "cannot convert its pictures";
                return -1;
            }
            av_frame_move_ref(out->frame_, frame_);
            ++delivered_;
            return 1;
        }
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
    // A file that held not one picture that decodes is damaged, not empty
    // (a GIF or a video cut short).
    if (delivered_ == 0) {
        *error = "damaged: no picture in it could be decoded";
        return -1;
    }
    return 0;
}

// How the picture in frame_ is shown upright: by its own matrix, else by a
// photo's orientation code, else as the stream says.
Upright FrameSource::upright() const {
    if (const AVFrameSideData* sd = av_frame_get_side_data(frame_, AV_FRAME_DATA_DISPLAYMATRIX))
        return {false, turns_of(sd->data)};
    if (const AVDictionaryEntry* e = av_dict_get(frame_->metadata, "Orientation", nullptr, 0))
        return upright_of_code(std::atoi(e->value));
    return {false, stream_turns_};
}

RawPicture::~RawPicture() { av_frame_free(&frame_); }

RawPicture::RawPicture(RawPicture&& other) noexcept { *this = std::move(other); }

RawPicture& RawPicture::operator=(RawPicture&& other) noexcept {
    if (this != &other) {
        av_frame_free(&frame_);
        frame_ = other.frame_;
        other.frame_ = nullptr;
        ready_ = std::move(other.ready_);
        shown_width_ = other.shown_width_;
        upright_ = other.upright_;
    }
    return *this;
}

bool RawPicture::convert(convert::RgbImage* out, std::string* error) {
    if (!frame_) {
        *out = std::move(ready_);
        return true;
    }
    const int stored_w = frame_->width, h = frame_->height, w = shown_width_;
    // A converter kept for each thread that converts, made again only when
    // the pictures' shape or format changes.
    struct Converter {
        SwsContext* sws = nullptr;
        ~Converter() { sws_freeContext(sws); }
    };
    thread_local Converter converter;
    SwsContext* sws = converter.sws =
        sws_getCachedContext(converter.sws, stored_w, h, AVPixelFormat(frame_->format), w, h, AV_PIX_FMT_RGBA,
                             w == stored_w ? SWS_POINT : SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!sws) {
        *error = "cannot convert its pictures";
        return false;
    }
    // The converter's fast paths write whole blocks of pixels, past the end
    // of a row whose width is not a multiple of theirs: rows get room to spare.
    const int row = FFALIGN(w * 4, 64);
    // Kept for the thread's next picture: a fresh one would be new pages.
    thread_local std::vector<uint8_t> rgba;
    rgba.resize(size_t(row) * h + 64);
    uint8_t* dst[1] = {rgba.data()};
    int stride[1] = {row};
    sws_scale(sws, frame_->data, frame_->linesize, 0, h, dst, stride);
    av_frame_free(&frame_);
    out->width = w;
    out->height = h;
    out->rgb.resize(size_t(w) * h * 3);
    out->index.clear();
    out->palette.clear();
    // See-through pictures are laid over black, as stopmo-convert lays them.
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = &rgba[size_t(y) * row];
        uint8_t* to = &out->rgb[size_t(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = &from[x * 4];
            // Opaque pixels (every pixel of most pictures) stay as they are.
            if (px[3] == 255) {
                std::memcpy(&to[x * 3], px, 3);
                continue;
            }
            for (int c = 0; c < 3; ++c) to[x * 3 + c] = uint8_t((px[c] * px[3] + 127) / 255);
        }
    }
    make_upright(out, upright_);
    return true;
}

}  // namespace movietool
