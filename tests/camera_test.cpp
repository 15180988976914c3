// Cameras behind the card, through the video module's capture path with a
// stand-in device: pictures in the pixel formats cameras deliver, and each
// way a camera fails said once on the console, with grabs working again
// once it is back. Also the choice of a camera's mode and --camera list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "digitizer/card/card.h"
#include "digitizer/digitizer.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video_backend.h"
#include "pc/video_camera.h"
#include "support/machine_fixture.h"
#include "support/standin_camera.h"
#include "support/video_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kBase = 0x300;

std::string fifo_path(const std::string& name) {
    return (fs::temp_directory_path() / ("stopmo_camera_" + name + "_" + std::to_string(::getpid()))).string();
}

const pc::VideoBackend& backend() {
    std::string why;
    const pc::VideoBackend* b = pc::video_backend(&why);
    if (!b) ADD_FAILURE() << why;
    return *b;
}

// One flat picture of w x h in a pixel format, and the luma it must give.
struct FlatPicture {
    const char* format;
    std::vector<uint8_t> bytes;
    int luma;
};

std::vector<uint8_t> repeat(std::initializer_list<uint8_t> unit, size_t times, std::vector<uint8_t> tail = {}) {
    std::vector<uint8_t> v;
    for (size_t i = 0; i < times; ++i) v.insert(v.end(), unit);
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
}

TEST(Camera, EveryPixelFormatGivesTheLumaOfItsPicture) {
    constexpr int W = 64, H = 48;
    constexpr size_t N = size_t(W) * H;
    std::vector<uint8_t> chroma_half(N / 2, 128), chroma_quarter(N / 4, 128);
    std::vector<uint8_t> y420 = repeat({126}, N, repeat({128}, N / 2));
    const FlatPicture cases[] = {
        // Video's own range: black at 16, white at 235; 126 is the middle grey.
        {"yuyv422", repeat({126, 128}, N), 128},
        {"uyvy422", repeat({128, 235}, N), 255},
        {"nv12", repeat({16}, N, chroma_half), 0},
        {"yuv420p", y420, 128},
        {"gray", repeat({100}, N), 100},
        {"rgb24", repeat({200, 100, 50}, N), pc::luma_of(200, 100, 50)},
        {"bgr24", repeat({50, 100, 200}, N), pc::luma_of(200, 100, 50)},
        // JPEG's own range is the full one.
        {"mjpeg", testsupport::flat_grey_jpeg(W, H, 90), 90},
    };
    for (const FlatPicture& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.format;
        testsupport::StandInCamera cam(fifo_path(c.format), W, H, c.format, c.bytes);
        cam.plug_in();
        auto source = backend().capture(cam.input(2000));
        pc::LumaFrame f;
        ASSERT_TRUE(source->picture(0, true, f)) << c.format << ": " << source->trouble();
        EXPECT_NEAR(f.at(0, 0), c.luma, 1) << c.format;
        EXPECT_NEAR(f.at(319, 199), c.luma, 1) << c.format;
        source.reset();
    }
}

// A machine whose card reads the stand-in camera.
class CameraCard : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        card_state_init();
    }
    void use(std::unique_ptr<pc::VideoSource> source) { m.card.set_source(std::move(source)); }
    // What the card said on the console, each line once.
    std::vector<std::string> said() const { return m.card.notices(); }
    bool logged(const std::string& line) const { return m.log.contains("card no signal: " + line); }
};

TEST_F(CameraCard, EachFailureIsSaidOnceAndGrabsWorkAgainWhenTheCameraIsBack) {
    std::vector<uint8_t> grey(64 * 48, 200);
    testsupport::StandInCamera cam(fifo_path("comeback"), 64, 48, "gray", grey);
    cam.plug_in();
    // A pause long enough that the looks below all fall inside it, however
    // busy the host is.
    constexpr int kPauseMs = 1500;
    auto source = backend().capture(cam.input(2000, kPauseMs));
    pc::VideoSource* camera = source.get();
    use(std::move(source));
    ASSERT_EQ(card_detect(), kBase);
    ASSERT_EQ(digitizer_grab(7), 1);
    EXPECT_TRUE(said().empty());

    // Unplugged: the grab fails, and the reason is said once however often
    // the program looks.
    cam.hang_up();
    for (int i = 0; i < 400 && camera->signal(); ++i) usleep(5000);
    EXPECT_EQ(digitizer_grab(7), 0);
    EXPECT_EQ(card_detect(), 0);
    EXPECT_EQ(digitizer_grab(7), 0);
    EXPECT_EQ(said(), std::vector<std::string>{"no video signal: stand-in: the device went away"});
    EXPECT_TRUE(logged("stand-in: the device went away"));

    // Plugged back in: after the pause, looking for the signal opens it again.
    cam.plug_in();
    usleep((kPauseMs + 100) * 1000);
    EXPECT_EQ(card_detect(), kBase);
    EXPECT_EQ(digitizer_grab(7), 1);
    EXPECT_EQ(said().size(), 1u);
}

// While it starts a camera gives the card its pulses but no picture; one
// that never sends a picture is given up on.
TEST_F(CameraCard, ACameraThatSendsNothingIsSaidSo) {
    testsupport::StandInCamera cam(fifo_path("silent"), 64, 48, "gray", std::vector<uint8_t>(64 * 48, 9));
    cam.plug_in(/*silent=*/true);
    use(backend().capture(cam.input(300, 100, 50)));
    EXPECT_EQ(card_detect(), kBase);
    EXPECT_EQ(digitizer_grab(7), 0);
    usleep(500 * 1000);
    EXPECT_EQ(digitizer_grab(7), 0);
    EXPECT_EQ(said(), (std::vector<std::string>{"no video signal: stand-in: no picture yet (the camera is starting)",
                                                "no video signal: stand-in: no frames in 0.3 seconds"}));
    cam.hang_up();  // ends the read the reader waits in
}

TEST_F(CameraCard, DevicesThatCannotBeOpenedSayWhy) {
    // A picture layout the input refuses, as a camera refuses a format.
    testsupport::StandInCamera cam(fifo_path("format"), 64, 48, "no-such-format", {1, 2, 3});
    cam.plug_in();
    use(backend().capture(cam.input()));
    card_detect();
    EXPECT_EQ(digitizer_grab(7), 0);
    cam.hang_up();
    // A device name that leads nowhere, through the camera device path
    // itself: refused before the capture screen opens.
    use(pc::make_camera_source("/dev/video-stopmo-missing", nullptr));
    EXPECT_EQ(card_detect(), 0);
    EXPECT_EQ(said(), (std::vector<std::string>{"no video signal: stand-in: format not supported",
                                                "no video signal: /dev/video-stopmo-missing: cannot open: no such device"}));
}

constexpr uint32_t fourcc(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

pc::CameraSize size(int w, int h, std::vector<uint32_t> fps = {30}) {
    pc::CameraSize s{w, h, {}};
    for (uint32_t f : fps) s.intervals.push_back({1, f});
    return s;
}

// A webcam as V4L2 describes one.
pc::CameraDevice webcam() {
    pc::CameraDevice d;
    d.path = "/dev/video0";
    d.name = "USB Camera";
    d.driver = "uvcvideo";
    d.formats = {{fourcc("YUYV"), "YUYV 4:2:2", {size(320, 240), size(640, 480, {30, 15}), size(1280, 720, {10})}},
                 {fourcc("MJPG"), "Motion-JPEG", {size(640, 480, {60, 30}), size(1920, 1080)}}};
    return d;
}

TEST(Camera, TheModeChosenIsNearestToFourByThreeAndLargeEnough) {
    struct Case {
        const char* what;
        pc::CameraDevice device;
        const char* chosen;  // "" = none
    };
    pc::CameraDevice wide = webcam();
    wide.formats[0].sizes = {size(1280, 720), size(1024, 600)};
    wide.formats[1].sizes = {size(1920, 1080)};
    pc::CameraDevice small = webcam();
    small.formats = {{fourcc("YUYV"), "YUYV", {size(160, 120), size(352, 288), size(320, 240)}}};
    pc::CameraDevice odd = webcam();
    odd.formats = {{fourcc("Y41P"), "YUV 4:1:1", {size(640, 480)}}, {fourcc("GREY"), "Grey", {size(720, 576, {25})}}};
    pc::CameraDevice unusable = webcam();
    unusable.formats = {{fourcc("Y41P"), "YUV 4:1:1", {size(640, 480)}}};
    const Case cases[] = {
        {"uncompressed beats compressed at the same size and rate", webcam(), "yuyv422 640x480 at 30 fps"},
        {"no 4:3 size: the nearest large enough", wide, "yuyv422 1024x600 at 30 fps"},
        {"none large enough: the largest nearest to 4:3", small, "yuyv422 320x240 at 30 fps"},
        {"formats the card cannot take are passed over", odd, "gray 720x576 at 25 fps"},
        {"nothing usable", unusable, ""},
    };
    for (const Case& c : cases) {
        std::optional<pc::CameraMode> mode = pc::choose_camera_mode(c.device);
        EXPECT_EQ(mode ? mode->text() : "", c.chosen) << c.what;
    }
}

TEST(Camera, FromARangeTheSizeNearest640x480AndTheRateNearest30) {
    struct SizeCase {
        pc::CameraSizeRange range;
        int width, height;
    };
    for (SizeCase c : {SizeCase{{160, 1920, 16, 120, 1080, 8}, 640, 480},
                       SizeCase{{192, 1920, 48, 144, 1080, 36}, 624, 468},   // 640 x 480 not in the steps
                       SizeCase{{320, 4096, 1, 240, 2160, 1}, 640, 480},     // continuous
                       SizeCase{{800, 1920, 8, 600, 1080, 8}, 800, 600},     // nothing smaller
                       SizeCase{{1280, 1920, 640, 720, 1080, 360}, 1280, 720},  // no 4:3 size at all
                       SizeCase{{160, 400, 8, 120, 300, 4}, 400, 300}}) {       // none large enough
        pc::CameraSize s = pc::size_in_range(c.range);
        EXPECT_EQ(std::to_string(s.width) + "x" + std::to_string(s.height),
                  std::to_string(c.width) + "x" + std::to_string(c.height))
            << c.range.min_width << ".." << c.range.max_width << " step " << c.range.step_width;
    }
    struct RateCase {
        pc::CameraInterval fastest, slowest, step;
        double fps;
    };
    for (RateCase c : {RateCase{{1, 60}, {1, 5}, {1, 600}, 30}, RateCase{{1, 60}, {1, 1}, {0, 0}, 30},
                       RateCase{{1, 60}, {1, 5}, {1, 70}, 22.105},  // 1/60 + 2/70 s: one step less is over 30
                       RateCase{{1, 25}, {1, 5}, {1, 100}, 25}, RateCase{{1, 120}, {1, 60}, {1, 600}, 60}}) {
        pc::CameraInterval i = pc::interval_in_range(c.fastest, c.slowest, c.step);
        EXPECT_NEAR(i.fps(), c.fps, 0.01) << c.fastest.den << ".." << c.slowest.den << " step " << c.step.den;
    }
}

TEST(Camera, ListingShowsDevicesTheirModesAndTheOtherSources) {
    pc::CameraDevice busy;
    busy.path = "/dev/video2";
    busy.trouble = pc::capture_open_trouble(EBUSY);
    pc::CameraDevice metadata = webcam();
    metadata.path = "/dev/video1";
    metadata.capture = false;
    std::string text = pc::camera_list_text({webcam(), metadata, busy});
    for (const char* want : {"/dev/video0  \"USB Camera\" (uvcvideo)\n", "    YUYV YUYV 4:2:2 (yuyv422)\n",
                             "      640x480 at 30, 15 fps\n", "    MJPG Motion-JPEG (mjpeg)\n",
                             "    the card uses yuyv422 640x480 at 30 fps\n",
                             "/dev/video2  cannot open: busy (another program may be using it)\n", "  test ",
                             "  none "})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_EQ(text.find("/dev/video1"), std::string::npos) << "a node without pictures is no camera";

    std::string none = pc::camera_list_text({metadata});
    EXPECT_EQ(none.rfind("No video capture devices found.\n", 0), 0u) << none;
    EXPECT_NE(none.find("video group"), std::string::npos);
    EXPECT_NE(none.find("  test "), std::string::npos);
}

TEST(Camera, OpenFailuresReadAsTheirCause) {
    struct Case {
        int error;
        const char* cause;
    };
    for (Case c : {Case{EACCES, "cannot open: permission denied (is your user in the video group?)"},
                   Case{EPERM, "cannot open: permission denied (is your user in the video group?)"},
                   Case{EBUSY, "cannot open: busy (another program may be using it)"},
                   Case{ENOENT, "cannot open: no such device"}, Case{ENODEV, "cannot open: no such device"},
                   Case{EINVAL, "format not supported"}, Case{EIO, ""}})
        EXPECT_EQ(pc::capture_open_trouble(c.error), c.cause) << c.error;
}

}  // namespace
