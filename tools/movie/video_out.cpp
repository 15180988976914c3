/*
 * Encodes pictures of colour numbers into an animation or video through FFmpeg's libraries. The
 * calls go open, add for each picture in rising order of start, then finish, which flushes the
 * encoder and completes the file. Each add converts a picture, sends it to the encoder and lets
 * drain pass the finished packets to the muxer. An encoder may return packets late or in another
 * order, so add files each length under its start time and drain looks it up there.
 */
#include "tools/movie/video_out.h"

#include "pc/ffmpeg/outside_media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <cstring>

namespace movietool {

namespace {

const char* muxer_name(Format f) {
    switch (f) {
        case Format::Gif: return "gif";
        case Format::Mp4: return "mp4";
        case Format::Webm: return "webm";
        case Format::Apng: return "apng";
    }
    return "";
}

// Decides the path a picture takes: these formats store colour numbers and a palette, the others
// go through RGB to YUV.
bool paletted(Format f) { return f == Format::Gif || f == Format::Apng; }

}  // namespace

// Particular encoders, not just codecs, because the options set in open, such as crf and preset,
// belong to them.
const char* encoder_name(Format f) {
    switch (f) {
        case Format::Gif: return "gif";
        case Format::Mp4: return "libx264";
        case Format::Webm: return "libvpx-vp9";
        case Format::Apng: return "apng";
    }
    return "";
}

bool encoder_present(Format f) { return avcodec_find_encoder_by_name(encoder_name(f)) != nullptr; }

// Also cleans up after an open or add that failed midway. The file is closed first, as its handle
// sits inside the format context. After finish has closed it, opened_ is false and it is not
// closed again.
VideoOut::~VideoOut() {
    if (out_ && opened_) avio_closep(&out_->pb);
    avformat_free_context(out_);
    avcodec_free_context(&enc_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    sws_freeContext(sws_);
}

// Returns false in every case, so a caller can report an error and leave in one statement.
bool VideoOut::failed(int code, const char* what, std::string* error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(code, text, sizeof text);
    *error = std::string(what) + ": " + (code == AVERROR(ENOSPC) ? "disk full" : text);
    return false;
}

bool VideoOut::open(const std::string& path, const VideoSettings& settings, std::string* error) {
    settings_ = settings;
    pc::media::quiet_ffmpeg_log();
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder_name(settings.format));
    if (!codec) {
        *error = std::string("no encoder: FFmpeg's libraries here have no ") + encoder_name(settings.format);
        return false;
    }
    // Naming the muxer makes the format follow the settings, whatever extension the path has.
    int rc = avformat_alloc_output_context2(&out_, nullptr, muxer_name(settings.format), path.c_str());
    if (rc < 0) return failed(rc, "cannot make the file", error);
    enc_ = avcodec_alloc_context3(codec);
    stream_ = avformat_new_stream(out_, nullptr);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!enc_ || !stream_ || !frame_ || !packet_) return failed(AVERROR(ENOMEM), "cannot encode", error);

    enc_->width = settings.width;
    enc_->height = settings.height;
    // A time stamp counts ticks: with 1/70, a start of 35 is half a second. The frame rate is the
    // inverse.
    enc_->time_base = AVRational{settings.tickNum, settings.tickDen};
    enc_->framerate = AVRational{settings.tickDen, settings.tickNum};
    enc_->sample_aspect_ratio = AVRational{1, 1};
    enc_->pix_fmt = paletted(settings.format) ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_YUV420P;
    if (!paletted(settings.format)) {
        // The adapter's colours, in the range and matrix every player assumes.
        enc_->color_range = AVCOL_RANGE_MPEG;
        enc_->colorspace = AVCOL_SPC_SMPTE170M;
        enc_->color_primaries = AVCOL_PRI_SMPTE170M;
        enc_->color_trc = AVCOL_TRC_SMPTE170M;
    }
    // Such containers keep the codec's headers once, outside the packets. The encoder has to know
    // this before it is opened.
    if (out_->oformat->flags & AVFMT_GLOBALHEADER) enc_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // As many encoder threads as the encoder finds cores for, as the ffmpeg
    // command gives it (the libraries' own default is one).
    enc_->thread_count = 0;
    AVDictionary* options = nullptr;
    if (settings.format == Format::Mp4) {
        av_dict_set(&options, "preset", "medium", 0);
        av_dict_set(&options, "crf", "18", 0);
        // Flat colours and hard edges: as in drawn animation.
        av_dict_set(&options, "tune", "animation", 0);
        av_dict_set(&options, "profile", "high", 0);
    } else if (settings.format == Format::Webm) {
        av_dict_set(&options, "crf", "24", 0);
        // With libvpx-vp9 a bit rate of zero makes crf a constant quality; otherwise the rate
        // would act as a cap.
        av_dict_set(&options, "b", "0", 0);
        av_dict_set(&options, "deadline", "good", 0);
        av_dict_set(&options, "cpu-used", "4", 0);
        av_dict_set(&options, "row-mt", "1", 0);
    }
    rc = avcodec_open2(enc_, codec, &options);
    av_dict_free(&options);
    if (rc < 0) return failed(rc, "cannot start the encoder", error);
    rc = avcodec_parameters_from_context(stream_->codecpar, enc_);
    if (rc < 0) return failed(rc, "cannot start the encoder", error);
    stream_->time_base = enc_->time_base;

    // Opened only once the encoder has started, so a refused encoder setting neither creates a
    // file nor empties an existing one.
    rc = avio_open(&out_->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) return failed(rc, "cannot write", error);
    opened_ = true;
    AVDictionary* muxing = nullptr;
    if (settings.format == Format::Mp4) av_dict_set(&muxing, "movflags", "+faststart", 0);
    // The two muxers count differently: for GIF 0 repeats for ever and -1 plays once, for APNG 0
    // repeats for ever and 1 plays once.
    if (settings.format == Format::Gif) av_dict_set(&muxing, "loop", settings.loop ? "0" : "-1", 0);
    if (settings.format == Format::Apng) av_dict_set(&muxing, "plays", settings.loop ? "0" : "1", 0);
    rc = avformat_write_header(out_, &muxing);
    av_dict_free(&muxing);
    if (rc < 0) return failed(rc, "cannot write", error);

    // Format and size must be set before av_frame_get_buffer, which works out the planes from
    // them.
    frame_->format = enc_->pix_fmt;
    frame_->width = settings.width;
    frame_->height = settings.height;
    rc = av_frame_get_buffer(frame_, 0);
    if (rc < 0) return failed(rc, "cannot encode", error);
    if (!paletted(settings.format)) {
        rgb_.resize(size_t(settings.width) * settings.height * 3);
        sws_ = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGB24, settings.width, settings.height, AV_PIX_FMT_YUV420P,
                              SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!sws_) return failed(AVERROR(ENOMEM), "cannot encode", error);
        const int* matrix = sws_getCoefficients(SWS_CS_SMPTE170M);
        // Full-range RGB in, limited-range YUV out, with the matrix the encoder was tagged with;
        // if the two differed, players would show shifted colours. White, 255, becomes a luma of
        // 235. The last three values leave brightness, contrast and saturation unchanged.
        sws_setColorspaceDetails(sws_, matrix, 1, matrix, 0, 0, 1 << 16, 1 << 16);
    }
    return true;
}

bool VideoOut::add(const uint8_t* pixels, const Colours& colours, int64_t start, int64_t length, std::string* error) {
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame a buffer of its own before it is overwritten.
    int rc = av_frame_make_writable(frame_);
    if (rc < 0) return failed(rc, "cannot encode", error);
    const int w = settings_.width, h = settings_.height;
    if (paletted(settings_.format)) {
        // Frame and background colours often share a colour; the GIF
        // encoder wants each colour once, so the numbers go to its first.
        uint8_t first[16];
        // If colours 3 and 9 are equal, first[9] is 3: pixels of 9 are written as 3, and palette
        // entry 9 stays zero.
        for (uint8_t c = 0; c < 16; ++c) {
            first[c] = c;
            for (uint8_t k = 0; k < c; ++k)
                if (colours[k] == colours[c]) {
                    first[c] = k;
                    break;
                }
        }
        for (int y = 0; y < h; ++y) {
            uint8_t* to = frame_->data[0] + size_t(y) * frame_->linesize[0];
            for (int x = 0; x < w; ++x) to[x] = first[pixels[size_t(y) * w + x] & 15];
        }
        auto* palette = reinterpret_cast<uint32_t*>(frame_->data[1]);
        std::memset(palette, 0, 256 * 4);
        for (size_t c = 0; c < colours.size(); ++c)
            if (first[c] == c)
                palette[c] = 0xFF000000u | uint32_t(colours[c].r) << 16 | uint32_t(colours[c].g) << 8 | colours[c].b;
    } else {
        for (size_t i = 0; i < size_t(w) * h; ++i) {
            const convert::Colour& c = colours[pixels[i]];
            rgb_[i * 3] = c.r;
            rgb_[i * 3 + 1] = c.g;
            rgb_[i * 3 + 2] = c.b;
        }
        const uint8_t* src[1] = {rgb_.data()};
        int stride[1] = {w * 3};
        sws_scale(sws_, src, stride, 0, h, frame_->data, frame_->linesize);
    }
    frame_->pts = start;
    lengths_[start] = length;
    lastLength_ = length;
    rc = avcodec_send_frame(enc_, frame_);
    if (rc < 0) return failed(rc, "cannot encode", error);
    // Emptying the encoder after each picture leaves it ready to accept the next one.
    return drain(error);
}

bool VideoOut::drain(std::string* error) {
    while (true) {
        int rc = avcodec_receive_packet(enc_, packet_);
        // Neither is a failure: the encoder wants another picture first, or it has been flushed to
        // the end.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return failed(rc, "cannot encode", error);
        // Looked up before the rescaling below, while the time stamp still counts the ticks add
        // used as the key.
        auto length = lengths_.find(packet_->pts);
        if (length != lengths_.end()) {
            packet_->duration = length->second;
            lengths_.erase(length);
        }
        // Writing the header may have replaced the stream's time base with the muxer's own. In
        // WebM's milliseconds, tick 35 of 1/70 becomes 500.
        av_packet_rescale_ts(packet_, enc_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        rc = av_interleaved_write_frame(out_, packet_);
        if (rc < 0) return failed(rc, "cannot write", error);
    }
}

bool VideoOut::finish(std::string* error) {
    // A null frame tells the encoder that no more are coming, so drain then gets everything it
    // held back.
    int rc = avcodec_send_frame(enc_, nullptr);
    if (rc < 0) return failed(rc, "cannot encode", error);
    if (!drain(error)) return false;
    // The animations' muxers hold the last picture as long as the one
    // before unless told otherwise.
    if (settings_.format == Format::Gif)
        av_opt_set_int(out_->priv_data, "final_delay", lastLength_ * settings_.tickNum * 100 / settings_.tickDen, 0);
    if (settings_.format == Format::Apng)
        av_opt_set_q(out_->priv_data, "final_delay", AVRational{int(lastLength_ * settings_.tickNum), settings_.tickDen}, 0);
    rc = av_write_trailer(out_);
    if (rc < 0) return failed(rc, "cannot write", error);
    // Whatever the file layer still held must reach the disk now.
    avio_flush(out_->pb);
    // Read before closing, which frees the handle. The file is closed even after a write error,
    // and the earlier error is the one reported.
    rc = out_->pb->error;
    int closed = avio_closep(&out_->pb);
    opened_ = false;
    if (rc < 0) return failed(rc, "cannot write", error);
    if (closed < 0) return failed(closed, "cannot write", error);
    return true;
}

}  // namespace movietool
