/*
 * Decodes one video stream into grey pictures of the card's size, each with its time in
 * microseconds from the stream's start. Opening takes a plain file through OutsideMedia and a
 * named input format through FFmpeg directly; both paths then meet in the decoder setup. After
 * that, each request for a picture first drains the decoder and feeds it another packet only when
 * it has nothing ready. Reading, seeking and the frame time all use the opened stream unchecked,
 * so opening must have succeeded first.
 */
#include "pc/ffmpeg/video_ffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <mutex>

namespace pc {

namespace {

// Readers may be opened on different threads, as the camera's is, while these settings belong to
// the whole process. Without the device registration a capture format would not be found by name.
void ffmpeg_once() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Failures reach the user as a card without a signal, and the
        // reason goes into the event log; FFmpeg's own chatter stays out.
        av_log_set_level(AV_LOG_QUIET);
        avdevice_register_all();
    });
}

std::string av_error(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// FFmpeg calls this while it waits; 1 makes the blocking call give up. It runs on the thread that
// is reading, so whatever give_up_ looks at must be safe to read from there.
int ffmpeg_reader_interrupted(void* self) {
    auto* r = static_cast<FfmpegReader*>(self);
    return r->stop_.load() || (r->give_up_ && r->give_up_()) ? 1 : 0;
}

// Each of these calls accepts null, so a reader whose opening failed halfway is torn down the same
// way.
FfmpegReader::~FfmpegReader() {
    sws_freeContext(sws_);
    av_packet_free(&pkt_);
    av_frame_free(&frame_);
    avcodec_free_context(&dec_);
    // A file's reader goes with the file.
    if (!file_.context()) avformat_close_input(&fmt_);
}

// Returns false so that callers can return its result directly. A code of 0 means FFmpeg gave no
// error, and the text then has no bracketed reason.
bool FfmpegReader::open_failed(const std::string& url, const std::string& what, int code, std::string* why) {
    error_ = code;
    if (why) *why = url + ": " + what + (code ? " (" + av_error(code) + ")" : "");
    return false;
}

bool FfmpegReader::open(const std::string& url, const char* format, std::string* why, const Options& extra,
                        bool live) {
    ffmpeg_once();
    auto fail = [&](const std::string& what, int code) { return open_failed(url, what, code, why); };
    const AVInputFormat* input = nullptr;
    if (format && !(input = av_find_input_format(format))) return fail(std::string("no ") + format + " input", 0);
    if (!input) return open_file(url, why);
    fmt_ = avformat_alloc_context();
    if (!fmt_) return fail("out of memory", 0);
    fmt_->interrupt_callback.callback = ffmpeg_reader_interrupted;
    fmt_->interrupt_callback.opaque = this;
    live_ = live;
    if (live) fmt_->flags |= AVFMT_FLAG_NONBLOCK;
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : extra) av_dict_set(&options, key.c_str(), value.c_str(), 0);
    // On failure FFmpeg frees the context and sets fmt_ to null, so the destructor has nothing
    // left to close.
    int rc = avformat_open_input(&fmt_, url.c_str(), input, &options);
    av_dict_free(&options);
    if (rc < 0) return fail("cannot be opened", rc);
    // A live input says what it sends when it is opened; probing it would
    // spin on its first pictures, which may be seconds away.
    if (!live && (rc = avformat_find_stream_info(fmt_, nullptr)) < 0) return fail("unreadable", rc);
    return open_decoder(url, why);
}

// A file from anywhere: exactly that file, read by a demuxer that opens
// nothing beside it.
bool FfmpegReader::open_file(const std::string& path, std::string* why) {
    AVIOInterruptCB interrupt{ffmpeg_reader_interrupted, this};
    std::string text;
    if ((error_ = file_.open(path, &text, &interrupt)) < 0) {
        if (why) *why = path + ": " + text;
        return false;
    }
    // Borrowed: file_ keeps ownership.
    fmt_ = file_.context();
    return open_decoder(path, why);
}

bool FfmpegReader::open_decoder(const std::string& url, std::string* why) {
    auto fail = [&](const std::string& what, int code) { return open_failed(url, what, code, why); };
    int rc = 0;
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return fail("no picture in it", stream_ < 0 ? stream_ : 0);
    dec_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    pkt_ = av_packet_alloc();
    if (!dec_ || !frame_ || !pkt_) return fail("out of memory", 0);
    // A camera's broken picture is refused by the decoder rather than patched
    // up (a JPEG decoder would show what it could and black, or noise, below).
    if (live_) dec_->err_recognition |= AV_EF_EXPLODE;
    if ((rc = avcodec_parameters_to_context(dec_, fmt_->streams[stream_]->codecpar)) < 0 ||
        (rc = avcodec_open2(dec_, codec, nullptr)) < 0) {
        unsupported_ = true;
        return fail("cannot be decoded", rc);
    }
    return true;
}

// Gives 0 for a picture, kDamaged, or a negative FFmpeg code; kDamaged is positive and cannot
// collide with those codes.
int FfmpegReader::receive(LumaFrame& out, int64_t* pts_us) {
    int rc = avcodec_receive_frame(dec_, frame_);
    if (rc < 0) return rc;
    if (live_ && (frame_->decode_error_flags || (frame_->flags & AV_FRAME_FLAG_CORRUPT))) {
        av_frame_unref(frame_);
        return kDamaged;
    }
    // The converter is rebuilt only when the size or pixel format changes, which can happen
    // mid-stream. The whole picture is stretched to the card's size, whatever its proportions.
    sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, AVPixelFormat(frame_->format),
                                LumaFrame::kWidth, LumaFrame::kHeight, AV_PIX_FMT_GRAY8, SWS_AREA, nullptr,
                                nullptr, nullptr);
    if (!sws_) {
        av_frame_unref(frame_);
        unsupported_ = true;
        return AVERROR(EINVAL);
    }
    uint8_t* dst[4] = {out.y.data(), nullptr, nullptr, nullptr};
    int dst_stride[4] = {LumaFrame::kWidth, 0, 0, 0};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, dst_stride);
    int64_t ts = frame_->best_effort_timestamp;
    const AVStream* st = fmt_->streams[stream_];
    if (ts == AV_NOPTS_VALUE) {
        *pts_us = last_pts_us_ < 0 ? 0 : last_pts_us_ + frame_us();
    } else {
        // With a time base of 1/90000 and a start of 9000, a timestamp of 99000 becomes 1000000
        // us.
        int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
        *pts_us = av_rescale_q(ts - start, st->time_base, AVRational{1, 1000000});
    }
    last_pts_us_ = *pts_us;
    av_frame_unref(frame_);
    return 0;
}

int FfmpegReader::next(LumaFrame& out, int64_t* pts_us) {
    auto failed = [this](int rc) {
        error_ = rc;
        return -1;
    };
    for (;;) {
        int rc = receive(out, pts_us);
        if (rc == 0) return 1;
        if (rc == kDamaged) return kDamaged;
        if (rc == AVERROR_EOF) return 0;
        // A live decoding error costs one picture, but a layout the converter refuses would fail
        // every time, so that falls through to the error return.
        if (live_ && rc != AVERROR(EAGAIN) && !unsupported_) return kDamaged;
        if (rc != AVERROR(EAGAIN)) return failed(rc);
        if (draining_) return 0;
        rc = av_read_frame(fmt_, pkt_);
        if (rc == AVERROR(EAGAIN)) return kNotYet;
        if (rc == AVERROR_EOF) {
            draining_ = true;
            // The null packet makes the decoder hand out the pictures it still holds; the loop
            // collects them before reporting the end.
            avcodec_send_packet(dec_, nullptr);
            continue;
        }
        if (rc < 0) return failed(rc);
        // A camera's picture that came broken arrives empty (flagged by the
        // device or cut short) or does not decode: passed over, the stream
        // goes on.
        bool ours = pkt_->stream_index == stream_, empty = pkt_->size == 0;
        if (ours && !empty) rc = avcodec_send_packet(dec_, pkt_);
        av_packet_unref(pkt_);
        if (live_ && ours && (empty || (rc < 0 && rc != AVERROR(EAGAIN)))) return kDamaged;
        if (rc < 0 && rc != AVERROR(EAGAIN)) return failed(rc);
    }
}

// Leaves the decoder at a key picture that may lie well before the wanted time, so the caller
// reads on until it gets there. Clearing draining_ lets reading resume after the end was reached.
bool FfmpegReader::seek(int64_t us) {
    const AVStream* st = fmt_->streams[stream_];
    int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    int64_t ts = start + av_rescale_q(us, AVRational{1, 1000000}, st->time_base);
    if (av_seek_frame(fmt_, stream_, ts, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(dec_);
    draining_ = false;
    last_pts_us_ = -1;
    return true;
}

// A rate of 30000/1001 gives 33367 us; with no usable rate, 25 pictures a second are assumed. The
// minimum of 1 keeps the frame time from rounding to zero, since video_file.cpp divides by a
// length built from it.
int64_t FfmpegReader::frame_us() const {
    AVRational rate = fmt_->streams[stream_]->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = fmt_->streams[stream_]->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return 40000;
    return std::max<int64_t>(1, av_rescale(1000000, rate.den, rate.num));
}

}  // namespace pc
