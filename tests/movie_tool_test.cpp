// stopmo-movie's exports, decoded again through FFmpeg's libraries: GIF
// pictures are the movie's own pixels at the player's timing, and MP4 and
// WebM videos hold the right pictures, as many as the player shows, for
// as long as it shows them, at the saved speed, other speeds and a plain
// rate.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/png_reader.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = STOPMO_BINARY_DIR;

struct Picture {
    double start = 0, length = 0;  // seconds
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

struct Decoded {
    std::vector<Picture> pictures;
    double duration = 0;  // as the file says, where it says
    double end() const {
        return duration > 0 ? duration : pictures.empty() ? 0 : pictures.back().start + pictures.back().length;
    }
};

// Every picture of a file as FFmpeg's decoders give it, composed whole.
bool decode(const fs::path& file, Decoded* out) {
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, file.c_str(), nullptr, nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    int s = avformat_find_stream_info(in, nullptr) < 0 ? -1 : av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    AVCodecContext* dec = s >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    bool ok = dec && avcodec_parameters_to_context(dec, in->streams[s]->codecpar) >= 0 && avcodec_open2(dec, codec, nullptr) >= 0;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    SwsContext* sws = nullptr;
    AVRational tb = ok ? in->streams[s]->time_base : AVRational{1, 1};
    auto take = [&]() {
        while (avcodec_receive_frame(dec, f) == 0) {
            Picture p;
            p.width = f->width;
            p.height = f->height;
            p.start = double(f->best_effort_timestamp) * av_q2d(tb);
            p.length = double(f->pkt_duration) * av_q2d(tb);
            p.rgb.resize(size_t(p.width) * p.height * 3);
            sws = sws_getCachedContext(sws, p.width, p.height, AVPixelFormat(f->format), p.width, p.height,
                                       AV_PIX_FMT_RGB24, SWS_BICUBIC | SWS_ACCURATE_RND,
                                       nullptr, nullptr, nullptr);
            uint8_t* dst[1] = {p.rgb.data()};
            int stride[1] = {p.width * 3};
            sws_scale(sws, f->data, f->linesize, 0, p.height, dst, stride);
            out->pictures.push_back(std::move(p));
        }
    };
    while (ok && av_read_frame(in, pkt) >= 0) {
        if (pkt->stream_index == s) avcodec_send_packet(dec, pkt);
        av_packet_unref(pkt);
        take();
    }
    if (ok) {
        avcodec_send_packet(dec, nullptr);
        take();
    }
    if (in->duration > 0) out->duration = double(in->duration) / AV_TIME_BASE;
    sws_freeContext(sws);
    av_frame_free(&f);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&in);
    return ok;
}

// Luma PSNR of b against a (same size) in decibels; 99 for the same pictures.
double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    size_t n = a.size() / 3;
    for (size_t i = 0; i < n; ++i) {
        auto y = [](const std::vector<uint8_t>& p, size_t k) {
            return 0.299 * p[k * 3] + 0.587 * p[k * 3 + 1] + 0.114 * p[k * 3 + 2];
        };
        double d = y(a, i) - y(b, i);
        sum += d * d;
    }
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

std::vector<uint8_t> doubled(const testsupport::Png& p) {
    std::vector<uint8_t> out(size_t(p.width) * 2 * p.height * 2 * 3);
    for (unsigned y = 0; y < p.height * 2; ++y)
        for (unsigned x = 0; x < p.width * 2; ++x)
            for (int c = 0; c < 3; ++c)
                out[(size_t(y) * p.width * 2 + x) * 3 + c] = p.rgb[(size_t(y / 2) * p.width + x / 2) * 3 + c];
    return out;
}

// Colours the adapter shows exactly (guns of 0, 85, 170 and 255).
constexpr uint8_t kExact[8][3] = {{0, 0, 0},     {255, 0, 0},   {0, 170, 0},     {0, 0, 255},
                                  {255, 255, 0}, {85, 85, 85},  {0, 255, 255},   {255, 255, 255}};

bool write_png(const fs::path& path, int (*colour)(int f, int x, int y), int f) {
    std::vector<uint8_t> rgb(320 * 200 * 3);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            for (int c = 0; c < 3; ++c) rgb[(size_t(y) * 320 + x) * 3 + c] = kExact[colour(f, x, y)][c];
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 320;
    image.height = 200;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Frame f: a box that moves right with the number over black (colour 0,
// where the background shows), striped in three colours.
int frame_colour(int f, int x, int y) {
    bool inBox = x >= 20 + 60 * f && x < 80 + 60 * f && y >= 60 && y < 150;
    return inBox ? 1 + (x / 6 + y / 9 + f) % 4 : 0;
}
// The background: sky over ground, with a pattern of its own.
int background_colour(int, int x, int y) { return y < 120 ? 3 + (x / 40) % 2 * 3 : 2 + (x / 16 + y / 16) % 2 * 3; }

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }
// The same, with what it said on standard error.
int run(const std::string& command, const fs::path& dir, std::string* said) {
    fs::path err = dir / "said";
    int rc = std::system((command + " >/dev/null 2>" + err.string()).c_str());
    std::ifstream in(err);
    *said = std::string((std::istreambuf_iterator<char>(in)), {});
    return rc;
}

// The tests' own movie: frames 1 to 4 in play order and frame 2 again,
// over the background, at the slider position `knob`.
fs::path make_movie(const fs::path& where, uint16_t knob) {
    fs::path folder = where / "GEN.SXM";
    fs::create_directories(folder);
    for (int f = 1; f <= 4; ++f) {
        fs::path png = where / ("f" + std::to_string(f) + ".png");
        EXPECT_TRUE(write_png(png, frame_colour, f));
        EXPECT_EQ(run((kBin / "stopmo-convert").string() + " " + png.string() + " " +
                      (folder / ("GEN" + std::to_string(f) + ".PIC")).string()),
                  0);
    }
    EXPECT_TRUE(write_png(where / "bkg.png", background_colour, 0));
    EXPECT_EQ(run((kBin / "stopmo-convert").string() + " " + (where / "bkg.png").string() + " " +
                  (folder / "GEN.BKG").string()),
              0);
    const int entries[] = {1, 2, 3, 4, 2};
    std::string sheet("Stopix_Cam  AMIGA_PC", 20);
    sheet += std::string("\0\0\0\0\0\x65\0\0\0\x01\0", 11);
    sheet += char(sizeof entries / sizeof entries[0]);
    sheet += std::string("\0\0", 2);
    sheet += char(knob >> 8);
    sheet += char(knob & 0xFF);
    sheet += std::string(80, '\0');
    for (int e : entries) {
        std::string rec = std::to_string(e);
        rec.resize(7, '\0');
        sheet += rec;
    }
    std::ofstream(folder / "GEN.XSH", std::ios::binary) << sheet;
    return folder;
}

class MovieExport : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("stopmo_movie_tool_") + info->test_suite_name() + "_" + info->name() + "_" +
                           std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        movie = make_movie(dir, 32767);
        ASSERT_EQ(run(tool() + " export " + movie.string() + " " + (dir / "png").string() + "/"), 0);
        for (int e = 1; e <= 5; ++e) {
            testsupport::Png p;
            ASSERT_TRUE(testsupport::read_png((dir / "png" / ("00" + std::to_string(e) + ".png")).string(), &p));
            frames.push_back(p);
        }
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string tool() { return (kBin / "stopmo-movie").string(); }

    // Passes of one round of the player's loop and the exposure of each,
    // the float position advanced by the speed as the player does.
    static std::vector<int> passes(float speed) {
        std::vector<int> shown;
        for (float p = 0; int(p) <= 4; p = p + speed) shown.push_back(int(p));
        return shown;
    }

    fs::path dir, movie;
    std::vector<testsupport::Png> frames;  // the PNG of each exposure
};

TEST_F(MovieExport, PngFramesAreEachExposureOverTheBackground) {
    // Colour 0 of a frame lets the background through; the box is the frame's.
    for (int e = 0; e < 5; ++e) {
        const int f = e == 4 ? 2 : e + 1;
        const testsupport::Png& p = frames[size_t(e)];
        ASSERT_EQ(p.width, 320u);
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < 320; x += 5) {
                int c = frame_colour(f, x, y);
                const uint8_t* want = kExact[c ? c : background_colour(0, x, y)];
                const uint8_t* got = &p.rgb[(size_t(y) * 320 + x) * 3];
                ASSERT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) << e << " " << x << "," << y;
            }
    }
}

TEST_F(MovieExport, GifHoldsTheExactPixelsAtThePlayersTiming) {
    // At a quarter speed each exposure stands for four passes: 4/70 s.
    for (const char* loop : {"", "--once"}) {
        fs::path gif = dir / "out.gif";
        std::string said;
        ASSERT_EQ(run(tool() + " export " + movie.string() + " " + gif.string() + " --speed 0.25 " + loop, dir, &said), 0);
        EXPECT_EQ(said, "") << "every exposure is kept";
        Decoded d;
        ASSERT_TRUE(decode(gif, &d));
        ASSERT_EQ(d.pictures.size(), 5u);
        for (size_t e = 0; e < 5; ++e) {
            EXPECT_EQ(d.pictures[e].rgb, frames[e].rgb) << "exposure " << e + 1;
            EXPECT_NEAR(d.pictures[e].start, std::round(e * 4 * 100 / 70.0) / 100, 0.001);
        }
        EXPECT_NEAR(d.end(), 0.29, 0.001);
        std::ifstream in(gif, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find("NETSCAPE2.0") != std::string::npos, *loop == '\0') << "looping " << loop;
    }
}

TEST_F(MovieExport, GifAtFullSpeedKeepsPicturesBrowsersHoldAsLongAsTheySay) {
    // 70 pictures a second is faster than a GIF can say: every picture kept
    // stands for at least two hundredths and is the one on show then.
    fs::path gif = dir / "fast.gif";
    std::string said;
    ASSERT_EQ(run(tool() + " export " + movie.string() + " " + gif.string(), dir, &said), 0);
    // Of the five exposures the first and the third stand for the others.
    EXPECT_EQ(said,
              "stopmo-movie: the GIF leaves out 3 of the 5 exposures shown: browsers keep a GIF's timing only for "
              "pictures of two hundredths of a second or more. --fps 50 or less, or .mp4, .webm or .apng, keep "
              "every one\n");
    Decoded d;
    ASSERT_TRUE(decode(gif, &d));
    std::vector<int> shown = passes(1.0f);
    ASSERT_GE(d.pictures.size(), 2u);
    for (const Picture& p : d.pictures) {
        EXPECT_GE(p.length, 0.0199);
        auto pass = size_t(p.start * 70 + 1e-6);
        ASSERT_LT(pass, shown.size());
        EXPECT_EQ(p.rgb, frames[size_t(shown[pass])].rgb) << "at " << p.start;
    }
    EXPECT_NEAR(d.end(), 5 / 70.0, 0.006);
}

struct VideoCase {
    const char* format;
    const char* timing;  // the export's options
    float speed;         // 0: --fps 12
};

class MovieVideo : public MovieExport, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(MovieVideo, DecodesToThePicturesForTheirTime) {
    const VideoCase& c = GetParam();
    fs::path out = dir / (std::string("out.") + c.format);
    ASSERT_EQ(run(tool() + " export " + movie.string() + " " + out.string() + " " + c.timing), 0);
    Decoded d;
    ASSERT_TRUE(decode(out, &d));
    // What the player shows, merged where an exposure stays up.
    std::vector<int> want;
    double seconds;
    if (c.speed > 0) {
        std::vector<int> shown = passes(c.speed);
        for (int e : shown)
            if (want.empty() || want.back() != e) want.push_back(e);
        seconds = shown.size() / 70.0;
    } else {
        want = {0, 1, 2, 3, 4};
        seconds = 5 / 12.0;
    }
    ASSERT_EQ(d.pictures.size(), want.size());
    EXPECT_NEAR(d.end(), seconds, 0.002);
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(d.pictures[i].width, 640);
        ASSERT_EQ(d.pictures[i].height, 400);
        EXPECT_GE(psnr(doubled(frames[size_t(want[i])]), d.pictures[i].rgb), 40) << "picture " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, MovieVideo,
                         ::testing::Values(VideoCase{"mp4", "", 1.0f}, VideoCase{"mp4", "--speed 0.25", 0.25f},
                                           VideoCase{"mp4", "--speed 0.04", 0.04f}, VideoCase{"mp4", "--fps 12", 0},
                                           VideoCase{"webm", "", 1.0f}, VideoCase{"webm", "--speed 0.25", 0.25f},
                                           VideoCase{"webm", "--speed 0.04", 0.04f}, VideoCase{"webm", "--fps 12", 0}),
                         // Names from the case, so every run lists the same tests.
                         [](const auto& info) {
                             const VideoCase& c = info.param;
                             return std::string(c.format) + "_" +
                                    (c.speed > 0 ? "speed" + std::to_string(int(c.speed * 100 + 0.5f)) : "fps12");
                         });

}  // namespace
