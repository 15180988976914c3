// Small picture and video files made by the tests that read them: grey PNGs
// and PGMs, and a lossless video of flat grey pictures.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A grey PNG of width x height whose pixel (x, y) is grey(x, y).
inline bool write_grey_png(const std::string& path, int width, int height,
                           const std::function<uint8_t(int, int)>& grey) {
    std::vector<uint8_t> px(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) px[size_t(y) * size_t(width) + size_t(x)] = grey(x, y);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_GRAY;
    return png_image_write_to_file(&image, path.c_str(), 0, px.data(), 0, nullptr) != 0;
}

// A binary PGM of one grey level, a format only FFmpeg reads for the card.
inline bool write_flat_pgm(const std::string& path, int width, int height, uint8_t grey) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    fprintf(f, "P5\n%d %d\n255\n", width, height);
    std::vector<uint8_t> px(size_t(width) * size_t(height), grey);
    bool ok = fwrite(px.data(), 1, px.size(), f) == px.size();
    return fclose(f) == 0 && ok;
}

// A lossless video, one flat grey picture a second, at these levels. false
// when this FFmpeg cannot write one.
inline bool write_grey_video(const std::string& path, const std::vector<uint8_t>& levels) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (!codec) return false;
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, "matroska", path.c_str()) < 0) return false;
    AVStream* st = avformat_new_stream(oc, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    bool ok = st && c && frame && pkt;
    if (ok) {
        c->width = 64;
        c->height = 40;
        c->pix_fmt = AV_PIX_FMT_GRAY8;
        c->time_base = AVRational{1, 1};
        c->framerate = AVRational{1, 1};
        if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(c, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, c) >= 0;
    }
    if (ok) {
        st->time_base = c->time_base;
        ok = avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(oc, nullptr) >= 0;
    }
    auto drain = [&] {
        while (avcodec_receive_packet(c, pkt) == 0) {
            av_packet_rescale_ts(pkt, c->time_base, st->time_base);
            pkt->stream_index = st->index;
            if (av_interleaved_write_frame(oc, pkt) < 0) ok = false;
        }
    };
    if (ok) {
        frame->format = c->pix_fmt;
        frame->width = c->width;
        frame->height = c->height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
        for (size_t i = 0; ok && i < levels.size(); ++i) {
            ok = av_frame_make_writable(frame) >= 0;
            for (int y = 0; ok && y < c->height; ++y)
                for (int x = 0; x < c->width; ++x) frame->data[0][y * frame->linesize[0] + x] = levels[i];
            frame->pts = int64_t(i);
            ok = ok && avcodec_send_frame(c, frame) >= 0;
            drain();
        }
        avcodec_send_frame(c, nullptr);
        drain();
        ok = av_write_trailer(oc) >= 0 && ok;
    }
    if (oc && oc->pb) avio_closep(&oc->pb);
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    avformat_free_context(oc);
    return ok;
}

// One JPEG of a flat grey, as a camera sending MJPEG delivers each picture;
// empty when this FFmpeg has no JPEG encoder.
inline std::vector<uint8_t> flat_grey_jpeg(int width, int height, uint8_t grey) {
    std::vector<uint8_t> out;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* c = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    if (c && frame && pkt) {
        c->width = width;
        c->height = height;
        c->pix_fmt = AV_PIX_FMT_YUVJ420P;
        c->time_base = AVRational{1, 25};
        frame->format = c->pix_fmt;
        frame->width = width;
        frame->height = height;
        if (avcodec_open2(c, codec, nullptr) >= 0 && av_frame_get_buffer(frame, 0) >= 0) {
            for (int p = 0; p < 3; ++p) {
                int h = p ? (height + 1) / 2 : height;
                for (int y = 0; y < h; ++y)
                    memset(frame->data[p] + y * frame->linesize[p], p ? 128 : grey, size_t(frame->linesize[p]));
            }
            if (avcodec_send_frame(c, frame) >= 0 && avcodec_receive_packet(c, pkt) == 0)
                out.assign(pkt->data, pkt->data + pkt->size);
        }
    }
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    return out;
}

}  // namespace testsupport
