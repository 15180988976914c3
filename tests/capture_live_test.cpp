// The capture screen's live view: each grab shown without a press, the
// onion skins of the poses beside the capture place in planes 1 and 2, the
// keys that turn them off and show the last take, takes that store the
// grab alone, time-lapse on the machine's clock, and a camera that stops
// and comes back. The camera is a folder of pictures, a different one for
// each grab: picture i is white with a black band 40 pixels wide at x = 40 i.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "movie/working_palette.h"
#include "player/capture_live.h"
#include "support/capture_fixture.h"
#include "support/video_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

constexpr int kBands = 8;
constexpr int kPictures = 6;
constexpr int kNoBand = -1, kSeveralBands = -2;

struct CameraFolder {
    std::string path = (fs::temp_directory_path() / ("capture_live_test_" + std::to_string(::getpid()))).string();
    CameraFolder() {
        fs::create_directories(path);
        for (int i = 0; i < kPictures; ++i)
            testsupport::write_grey_png(path + "/P" + std::to_string(i) + ".png", 320, 200,
                                        [i](int x, int) { return uint8_t(x / 40 == i ? 0 : 255); });
    }
    ~CameraFolder() { fs::remove_all(path); }
};

pc::Config live_config(bool live, uint16_t interval = 10) {
    static const CameraFolder folder;
    pc::Config c = testsupport::headless_config();
    c.camera = folder.path;
    c.live = live;
    c.live_interval_s = interval;
    return c;
}

// What the frame page shows in one plane: the band that is black in it, or
// none, or several.
struct Planes {
    int band[3];
    bool operator==(const Planes&) const = default;
};

// Calls `each` at every input poll the program makes, after the script's step.
class Watcher : public pc::Frontend {
public:
    Watcher(ScriptUser& user, std::function<void()> each) : user_(user), each_(std::move(each)) {}
    void on_poll(pc::Machine& m) override {
        user_.on_poll(m);
        each_();
    }

private:
    ScriptUser& user_;
    std::function<void()> each_;
};

class LiveCaptureTest : public CaptureTest {
protected:
    explicit LiveCaptureTest(const pc::Config& config = live_config(true)) : CaptureTest(config) {}

    uint16_t base_of(const BitMap& page) const { return uint16_t((page.planes[0].seg - 0xA000) << 4); }

    int band_in(uint16_t base, int plane) const {
        int found = kNoBand;
        for (int b = 0; b < kBands; ++b) {
            if (!(m.vga.plane_byte(plane, base + 100u * 40 + uint32_t(b) * 5 + 2) & 0x10)) continue;
            found = found == kNoBand ? b : kSeveralBands;
        }
        return found;
    }
    Planes page0_planes() const {
        uint16_t base = base_of(framePages[0]);
        return Planes{{band_in(base, 0), band_in(base, 1), band_in(base, 2)}};
    }
    // Every byte of the plane is the picture of this band, exactly.
    bool plane_is_band(uint16_t base, int plane, int band) const {
        for (uint32_t i = 0; i < kPlaneBytes; ++i) {
            uint8_t want = band >= 0 && int(i % 40) / 5 == band ? 0xFF : 0x00;
            if (m.vga.plane_byte(plane, base + i) != want) return false;
        }
        return true;
    }

    // Frame f of the movie holds a band of colour in band f (colour 6 has
    // no ink in plane 0, and counts as ink all the same).
    void draw_frames(uint8_t colourOfFrame3 = 6) {
        BitMap* page = &framePages[kPicturePage];
        uint16_t base = base_of(*page);
        for (uint16_t f = 1; f <= exposureSheet.highestFrame; ++f) {
            FrameRecord& r = frameTable[f];
            if (!r.method) continue;
            uint8_t colour = f == 3 ? colourOfFrame3 : 1;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x) set_pixel(base, x, y, x / 40 == f ? colour : 0);
            r.size = r.method->store(page, &r.data, frameSize, &r.mask, r.method->page);
        }
    }

    // The run with what the frame page showed at each poll, runs of the
    // same picture counted once.
    std::vector<Planes> watch_run(const std::string& script, int mode, std::vector<int>* lengths = nullptr) {
        std::vector<Planes> seen;
        Watcher watcher(user, [&] {
            // From the first picture of the screen on.
            Planes p = page0_planes();
            if (captureGrabPage.planes[0].is_null() || p.band[0] == kNoBand) return;
            if (seen.empty() || !(seen.back() == p)) {
                seen.push_back(p);
                if (lengths) lengths->push_back(0);
            }
            if (lengths) ++lengths->back();
        });
        m.set_frontend(&watcher);
        run(script, mode);
        m.set_frontend(&user);
        return seen;
    }
};

TEST_F(LiveCaptureTest, EachNewGrabShowsWithoutAPress) {
    std::vector<Planes> seen = watch_run("wait 400\n", 0);
    // The empty sheet: the append place, no skins; picture after picture of
    // the folder, in its order, none passed over.
    ASSERT_GE(seen.size(), 8u);
    for (size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].band[0], (seen[i - 1].band[0] + 1) % kPictures);
        EXPECT_EQ(seen[i].band[1], kNoBand);
        EXPECT_EQ(seen[i].band[2], kNoBand);
    }
    EXPECT_TRUE(plane_is_band(base_of(framePages[0]), 0, seen.back().band[0])) << "the grab, exactly";
    EXPECT_FALSE(m.log.contains("alert 5"));
}

class StillCaptureTest : public LiveCaptureTest {
protected:
    StillCaptureTest() : LiveCaptureTest(live_config(false)) {}
};

TEST_F(StillCaptureTest, WithoutLiveViewTheGrabStaysUntilAsked) {
    std::vector<Planes> seen = watch_run("wait 400\n", 0);
    ASSERT_EQ(seen.size(), 1u);
    // The grab on entry and the button's.
    seen = watch_run("wait 20\n" + kGrab + "wait 20\n", -1);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LiveCaptureTest, SkinsAreThePosesBesideTheCapturePlace) {
    struct Case {
        const char* what;
        std::vector<uint16_t> sheet;
        uint16_t at;
        std::string script;
        int before, after;
    } cases[] = {
        {"inside the sheet: the frame before and the one at the place", {1, 2, 3}, 1, "", 1, 2},
        {"at the append place: the two before, ink of any colour", {1, 2, 3}, 3, "", 3, 2},
        {"blank entries are passed over", {1, 0, 0, 2, 0}, 1, "", 1, 2},
        {"nothing after a blank at the end", {1, 0, 2, 0}, 3, "", 2, kNoBand},
        {"a frame held on several exposures is one pose", {1, 1, 2, 2}, 4, "", 2, 1},
        {"one frame, at the append place: one skin", {1}, 1, "", 1, kNoBand},
        {"one frame, on it: one skin", {1}, 0, "", kNoBand, 1},
        {"next frame moves them on", {1, 2, 3}, 0, kNext, 1, 2},
        {"previous frame moves them back", {1, 2, 3}, 2, kPrevious, 1, 2},
        {"next at the end reaches the append place", {1, 2, 3}, 2, kNext, 3, 2},
    };
    std::array<std::array<uint8_t, 3>, 8> shown{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        movie(c.sheet, c.at);
        draw_frames();
        Watcher watcher(user, [&] {
            for (int k = 0; k < 8; ++k) shown[size_t(k)] = m.vga.dac(uint8_t(16 + k));
        });
        m.set_frontend(&watcher);
        run("wait 50\n" + c.script + "wait 50\n", 0);
        m.set_frontend(&user);
        Planes p = page0_planes();
        EXPECT_EQ(p.band[1], c.before);
        EXPECT_EQ(p.band[2], c.after);
        EXPECT_GE(p.band[0], 0) << "the live picture in plane 0";
        uint16_t base = base_of(framePages[0]);
        EXPECT_TRUE(plane_is_band(base, 1, c.before));
        EXPECT_TRUE(plane_is_band(base, 2, c.after));
    }
    // Colours 8-15 as the screen showed them (DAC registers 16-23): every
    // mixture of the live picture and the two skins has a colour of its own,
    // the live ink the darkest.
    std::set<std::array<uint8_t, 3>> colours(shown.begin(), shown.end());
    auto brightness = [&](int k) { return shown[size_t(k)][0] + shown[size_t(k)][1] + shown[size_t(k)][2]; };
    EXPECT_EQ(colours.size(), 8u);
    for (int k = 0; k < 8; k += 2) EXPECT_LT(brightness(k + 1), brightness(k)) << "ink over mixture " << k / 2;
    EXPECT_LT(brightness(7), brightness(2));
    EXPECT_LT(brightness(7), brightness(4));
}

TEST_F(LiveCaptureTest, BackgroundModeShowsTheLivePictureAlone) {
    movie({1, 2}, 2);
    draw_frames();
    std::vector<Planes> seen = watch_run("wait 300\n", 1);
    ASSERT_GE(seen.size(), 4u);
    for (const Planes& p : seen) {
        // Eight greys: black is colour 7, the same band in every plane.
        EXPECT_EQ(p.band[1], p.band[0]);
        EXPECT_EQ(p.band[2], p.band[0]);
    }
}

TEST_F(LiveCaptureTest, OTurnsTheSkinsOffAndOnAndLShowsTheLastTake) {
    movie({1, 2}, 2);
    draw_frames();
    run("wait 50\nkey O\nwait 50\n", 0);
    EXPECT_EQ(page0_planes().band[1], kNoBand);
    EXPECT_EQ(page0_planes().band[2], kNoBand);
    run("wait 50\nkey o\nkey O\nwait 50\n", 0);
    EXPECT_EQ(page0_planes().band[1], 2);
    EXPECT_EQ(page0_planes().band[2], 1);

    // The last take shown alone, in the frame colours, and no grab while it
    // is up; L again brings back the live picture as it was, then grabs go on.
    std::vector<int> lengths;
    std::vector<Planes> seen = watch_run("wait 50\nkey L\nwait 200\nkey L\nwait 50\n", 0, &lengths);
    const Planes lastTake{{2, kNoBand, kNoBand}};
    size_t at = 0;
    while (at < seen.size() && !(seen[at] == lastTake)) ++at;
    ASSERT_LT(at + 2, seen.size());
    ASSERT_GT(at, 0u);
    EXPECT_GE(lengths[at], 200);
    for (size_t i = at + 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].band[0], (seen[i - 1].band[0] + 1) % kPictures) << "live again, no grab missed";
        EXPECT_EQ(seen[i].band[1], 2);
        EXPECT_EQ(seen[i].band[2], 1);
    }
}

TEST_F(LiveCaptureTest, ATakeStoresTheGrabAloneAndAnyButtonEndsTheLastTake) {
    struct Case {
        const char* what;
        std::string before;
    } cases[] = {
        {"over the skins", ""},
        {"while the last take is shown", "key L\nwait 20\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        movie({1, 2}, 2);
        draw_frames();
        int shown = kNoBand;
        Watcher watcher(user, [&] {
            if (exposureSheet.count == 2 && !captureLive.lastTake) shown = page0_planes().band[0];
        });
        m.set_frontend(&watcher);
        run("wait 50\n" + c.before + kTake, 0);
        m.set_frontend(&user);
        ASSERT_EQ(exposureSheet.count, 3);
        FrameRecord& r = frameTable[exposureSheet.entries[2]];
        BitMap* page = &framePages[kPicturePage];
        r.method->showAlone(page, &r.data, r.method->page);
        uint16_t base = base_of(*page);
        EXPECT_TRUE(plane_is_band(base, 0, shown)) << "the live picture last shown, band " << shown;
        EXPECT_TRUE(plane_is_band(base, 1, kNoBand));
        EXPECT_TRUE(plane_is_band(base, 2, kNoBand));
    }
}

class TimeLapseTest : public LiveCaptureTest {
protected:
    TimeLapseTest() : LiveCaptureTest(live_config(true, 1)) {}
};

TEST_F(TimeLapseTest, TakesAFrameEachIntervalOfTheClockWithABeep) {
    std::vector<uint64_t> takes;
    uint64_t started = 0, stopped = 0;
    uint16_t count = 0;
    bool lapsing = false;
    Watcher watcher(user, [&] {
        if (captureLive.timeLapse && !lapsing) started = m.clock.now_us();
        if (!captureLive.timeLapse && lapsing) stopped = m.clock.now_us();
        lapsing = captureLive.timeLapse;
        if (exposureSheet.count != count) takes.push_back(m.clock.now_us());
        count = exposureSheet.count;
    });
    m.set_frontend(&watcher);
    // Some seconds of time-lapse, then some more without.
    run("wait 20\nkey T\nframes 315\nkey T\nframes 210\n", 0);
    m.set_frontend(&user);
    ASSERT_GT(stopped, started + 3000000);
    // A take at the end of each second from the key on, each as long as a
    // grab after its time: none before, none missed, none after the stop.
    EXPECT_EQ(takes.size(), (stopped - started) / 1000000);
    uint64_t from = started;
    for (uint64_t t : takes) {
        EXPECT_NEAR(double(t - from), 1e6, 1e5);
        from = t;
    }
    EXPECT_LT(takes.back(), stopped);
    EXPECT_EQ(exposureSheet.count, takes.size());
    size_t beeps = 0;
    for (const std::string& line : m.log.lines()) beeps += line == "beep 1000 60";
    EXPECT_EQ(beeps, takes.size());
    EXPECT_FALSE(captureLive.timeLapse) << "stopped by T, and never left running";
}

// A camera that stops giving pictures for a while.
class FlakySource : public pc::VideoSource {
public:
    bool down = false;
    int triesWhileDown = 0;
    // The pulses go on: the card finds no picture in them.
    bool signal() override { return true; }
    bool picture(uint64_t, bool next, pc::LumaFrame& out) override {
        if (down) {
            ++triesWhileDown;
            return false;
        }
        if (next) band_ = (band_ + 1) % kPictures;
        for (int y = 0; y < pc::LumaFrame::kHeight; ++y)
            for (int x = 0; x < pc::LumaFrame::kWidth; ++x) out.y[size_t(y) * pc::LumaFrame::kWidth + size_t(x)] = x / 40 == band_ ? 0 : 255;
        return true;
    }

private:
    int band_ = 0;
};

TEST_F(LiveCaptureTest, ACameraThatStopsIsSaidOnceAndShowsAgainWhenItComesBack) {
    auto source = std::make_unique<FlakySource>();
    FlakySource* camera = source.get();
    m.card.set_source(std::move(source));
    int polls = 0;
    std::vector<Planes> seenAfter;
    Watcher watcher(user, [&] {
        ++polls;
        if (polls == 60) camera->down = true;
        if (polls == 4000) camera->down = false;
        if (polls > 4000) {
            Planes p = page0_planes();
            if (seenAfter.empty() || !(seenAfter.back() == p)) seenAfter.push_back(p);
        }
    });
    m.set_frontend(&watcher);
    run("wait 150\n" + kAlertOk + "wait 4500\n", 0);
    m.set_frontend(&user);
    size_t alerts = 0;
    for (const std::string& line : m.log.lines()) alerts += line == "alert 5";
    EXPECT_EQ(alerts, 1u);
    EXPECT_GE(camera->triesWhileDown, 3) << "live view went on trying";
    EXPECT_GE(seenAfter.size(), 3u) << "the camera shows again";
}

}  // namespace
