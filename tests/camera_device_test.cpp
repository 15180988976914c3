// A camera device behind the card, through the very calls a real one gets:
// with the stand-in V4L2 device preloaded (the tests are skipped without
// it; ctest runs them with it), its faults one by one. A camera that is slow
// to start, sends broken pictures, is busy at first, is unplugged and comes
// back, or sends nothing the card can take; and the camera let go when the
// capture screen closes.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "digitizer/card/card.h"
#include "digitizer/digitizer.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video_camera.h"
#include "pc/video_source.h"
#include "support/machine_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kBase = 0x300;
const char* const kDevice = "/dev/video0";

bool standin_loaded() { return dlsym(RTLD_DEFAULT, "stopmo_standin_v4l2") != nullptr; }

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class CameraDevice : public testsupport::MachineTest {
protected:
    void SetUp() override {
        if (!standin_loaded()) GTEST_SKIP() << "the stand-in V4L2 device is not preloaded";
        MachineTest::SetUp();
        card_state_init();
        dir_ = fs::temp_directory_path() / ("stopmo_v4l2_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fs::remove(trace_path());
        setenv("STOPMO_STANDIN_V4L2", config_path().c_str(), 1);
    }
    void TearDown() override {
        if (!standin_loaded()) return;
        m.card.set_source(nullptr);
        unsetenv("STOPMO_STANDIN_V4L2");
        fs::remove_all(dir_);
        MachineTest::TearDown();
    }

    std::string config_path() const { return (dir_ / "camera.conf").string(); }
    std::string trace_path() const { return (dir_ / "trace").string(); }

    // The device as these lines make it (a webcam with YUYV and MJPG at
    // three sizes, left at 1280 x 720 by whoever used it last, unless told).
    void device(const std::string& lines) {
        std::string text = "formats=YUYV MJPG\nsizes=320x240 640x480 1280x720\nrates=30 15\ncurrent=1280x720\n"
                           "current_rate=10\ntrace=" + trace_path() + "\n" + lines + "\n";
        // A new file each time, so that a change is seen however soon it comes.
        std::string tmp = config_path() + ".new";
        std::ofstream(tmp) << text;
        fs::rename(tmp, config_path());
    }
    void use_camera() { m.card.set_source(pc::make_camera_source(kDevice, nullptr)); }

    std::vector<std::string> trace() const {
        std::ifstream in(trace_path());
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    size_t traced(const std::string& start) const {
        size_t n = 0;
        for (const std::string& l : trace()) n += l.rfind(start, 0) == 0;
        return n;
    }
    // Waits (briefly) for the reader thread to have done something.
    bool soon(const std::function<bool()>& done) const {
        for (int i = 0; i < 400 && !done(); ++i) sleep_ms(5);
        return done();
    }
    bool said(const std::string& line) const {
        for (const std::string& n : m.card.notices())
            if (n == line) return true;
        return false;
    }
    std::string notices() const {
        std::string all;
        for (const std::string& n : m.card.notices()) all += n + "\n";
        return all;
    }

    fs::path dir_;
};

TEST_F(CameraDevice, ASlowCameraIsNoSignalWhileItStartsAndIsNotAskedInALoop) {
    device("first_frame_ms=1500");
    use_camera();
    // The card's pulses are there from the start: the capture screen opens.
    ASSERT_EQ(card_detect(), kBase);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(digitizer_grab(7), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1400)) << "the grab waited for the camera";
    EXPECT_TRUE(said("no video signal: /dev/video0: no picture yet (the camera is starting)")) << notices();
    sleep_ms(1700);
    EXPECT_EQ(digitizer_grab(7), 1) << notices();
    m.card.standby();
    ASSERT_TRUE(soon([&] { return traced("close") == 2; }));
    // The stream's whole life of about two seconds took a few hundred looks
    // at the device, not millions.
    std::string closing = trace().back();
    long looks = std::atol(closing.substr(closing.find('=') + 1).c_str());
    EXPECT_LT(looks, 2000) << closing;
}

TEST_F(CameraDevice, AFirstPictureIsWaitedForUpToTenSeconds) {
    device("first_frame_ms=4000");
    use_camera();
    ASSERT_EQ(card_detect(), kBase);
    EXPECT_EQ(digitizer_grab(7), 0);
    sleep_ms(4300);
    EXPECT_EQ(digitizer_grab(7), 1) << notices();
}

TEST_F(CameraDevice, BrokenPicturesArePassedOverAndCountedAndTheStreamGoesOn) {
    struct Case {
        const char* lines;
    };
    const Case cases[] = {
        {"damage=error"},
        {"damage=short"},
        {"formats=MJPG\ndamage=scrambled"},
    };
    for (const Case& c : cases) {
        m.card.set_source(nullptr);
        fs::remove(trace_path());
        device(std::string(c.lines) + "\ndamaged_first=3\njpeg=" +
               (fs::path(STOPMO_SOURCE_DIR) / "tests/fixtures/camera_bands.jpg").string());
        use_camera();
        ASSERT_EQ(card_detect(), kBase) << c.lines;
        // The three first pictures are broken; a grab gets the fourth.
        EXPECT_EQ(digitizer_grab(7), 1) << c.lines << "\n" << notices();
        EXPECT_TRUE(said("/dev/video0: 3 damaged frames skipped")) << c.lines << "\n" << notices();
        sleep_ms(300);
        EXPECT_EQ(digitizer_grab(7), 1) << c.lines << "\n" << notices();
        EXPECT_EQ(notices().find("went away"), std::string::npos) << c.lines << "\n" << notices();
        EXPECT_EQ(traced("open"), 2u) << "opened once to be asked, once to stream: " << c.lines;
        EXPECT_TRUE(m.log.contains("card /dev/video0: 3 damaged frames skipped")) << c.lines;
    }
}

TEST_F(CameraDevice, TheCameraIsLetGoWhenTheCaptureScreenClosesAndTakenAgainAfter) {
    device("");
    use_camera();
    ASSERT_EQ(card_detect(), kBase);
    ASSERT_EQ(digitizer_grab(7), 1);
    EXPECT_EQ(traced("streamon"), 1u);
    digitizer_release();
    ASSERT_TRUE(soon([&] { return traced("streamoff") == 1 && traced("close") == 2; })) << "the camera is held";
    EXPECT_TRUE(m.log.contains("card source let go: /dev/video0"));
    ASSERT_EQ(card_detect(), kBase);
    EXPECT_EQ(digitizer_grab(7), 1);
    EXPECT_EQ(traced("streamon YUYV 640x480 1/30"), 2u);
}

TEST_F(CameraDevice, ACameraBusyAtFirstComesBackInTheChosenMode) {
    device("open=busy");
    use_camera();
    EXPECT_EQ(card_detect(), 0);
    EXPECT_TRUE(said("no video signal: /dev/video0: cannot open: busy (another program may be using it)")) << notices();
    device("");
    sleep_ms(1100);  // the pause after a failure
    ASSERT_EQ(card_detect(), kBase) << notices();
    ASSERT_EQ(digitizer_grab(7), 1) << notices();
    EXPECT_EQ(traced("streamon YUYV 640x480 1/30"), 1u);
    size_t modes = 0;
    for (const std::string& l : m.log.lines()) modes += l == "card source /dev/video0 yuyv422 640x480 at 30 fps";
    EXPECT_EQ(modes, 1u) << "the opening logged with its mode";
}

TEST_F(CameraDevice, AnUnpluggedCameraIsGoneUntilItIsPluggedInAgain) {
    device("");
    use_camera();
    ASSERT_EQ(card_detect(), kBase);
    ASSERT_EQ(digitizer_grab(7), 1);
    device("unplugged=1");
    sleep_ms(300);  // the reader finds out at its next look at the device
    EXPECT_EQ(digitizer_grab(7), 0);
    EXPECT_TRUE(said("no video signal: /dev/video0: the device went away")) << notices();
    sleep_ms(1100);
    EXPECT_EQ(card_detect(), 0);
    EXPECT_TRUE(said("no video signal: /dev/video0: cannot open: no such device")) << notices();
    device("");
    sleep_ms(1100);
    ASSERT_EQ(card_detect(), kBase) << notices();
    EXPECT_EQ(digitizer_grab(7), 1) << notices();
}

TEST_F(CameraDevice, ACameraThatSendsNothingTheCardCanTakeIsRefusedWithTheReason) {
    device("formats=Z16");
    use_camera();
    EXPECT_EQ(digitizer_make_ready(), 4);
    EXPECT_TRUE(said("no video signal: /dev/video0: nothing the card can take: it sends Z16")) << notices();
    EXPECT_EQ(traced("streamon"), 0u);
}

TEST_F(CameraDevice, RangesGiveTheSizeNearest640x480AndTheRateNearest30) {
    device("sizes=stepwise 192x144 1920x1080 48x36\nrates=stepwise 1/60 1/5 1/600");
    pc::CameraDevice d = pc::query_camera(kDevice);
    ASSERT_TRUE(d.trouble.empty()) << d.trouble;
    std::optional<pc::CameraMode> mode = pc::choose_camera_mode(d);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->text(), "yuyv422 624x468 at 30 fps");
    std::string list = pc::camera_list_text({d});
    EXPECT_NE(list.find("/dev/video0  \"Stand-in Camera\" (standin)"), std::string::npos) << list;
}

}  // namespace
