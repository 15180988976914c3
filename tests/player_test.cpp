// The player: the transport actions and where they stop or wrap, the speed
// as exposures per pass, the page flipping, the controls that leave
// playback running, the pointer over the frames, and the hand-back to the
// main screen. Each run is driven by a script at the player's own polls
// and watched through what the display shows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ems/ems.h"
#include "gfx/bitmap.h"
#include "gfx/draw.h"
#include "gfx/storage.h"
#include "gfx/vmem.h"
#include "host/launcher.h"
#include "host/script.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "paint/editor_windows.h"
#include "pc/frontend.h"
#include "player/player.h"
#include "shell/frame_screen.h"
#include "shell/geometry.h"
#include "shell/list_display.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "shell/panels.h"
#include "support/machine_fixture.h"
#include "support/screens_fixture.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr int kBand = 8;     // rows of the frame-number band at the top
constexpr int kBits = 9;     // frame numbers up to 511
constexpr int kSplit = 157;  // the panel's first screen row

// Frame f: its number in the top band, one 8-pixel cell per bit (colour 1
// set, 2 clear), over a diagonal pattern that shifts with f, so a patch of
// another frame anywhere on the page shows.
uint8_t frame_colour(int f, int x, int y) {
    if (y < kBand && x < 8 * kBits) return (f >> (x / 8)) & 1 ? 1 : 2;
    return uint8_t(1 + (x / 8 + y / 8 + f) % 7);
}

// What the player sees of the user: a script played at its polls, and each
// picture it shows noted when the display changes page.
class Viewer : public pc::Frontend {
public:
    // A new run: nothing seen yet.
    void play(const std::string& text) {
        shown.clear();
        lastStart_ = 0xFFFF;
        std::string error;
        ASSERT_TRUE(host::parse_script(text, &script_, &error)) << error;
        player_ = std::make_unique<host::ScriptPlayer>(script_);
    }
    void on_poll(pc::Machine& m) override {
        uint16_t start = m.vga.start_address();
        if (start != lastStart_) {
            lastStart_ = start;
            int f = shown_frame(m);
            if (f >= 0) shown.push_back(f);
        }
        if (checkTraces && !clean(m)) traced = true;
        if (checkTraces && lost(m)) lostPointer = true;

        nudged_ = false;
        if (player_) player_->on_poll(m);
    }
    // A user who nudges the mouse at the worst moment: while something is
    // drawing with the adapter's plane registers set, once between polls.
    void on_window(pc::Machine& m) override {
        if (!jiggle || nudged_ || m.vga.seq(2) == 0x0F) return;
        m.mouse.host_move(m.mouse.x() ^ 2, m.mouse.y());
        nudged_ = true;
    }

    // The frame number on the visible page; 0 for the bare background, -1
    // for anything else.
    static int shown_frame(const pc::Machine& m) {
        uint32_t base = uint32_t(m.vga.start_address());
        if (colour(m, base, 0, 0) == 8) return 0;
        int f = 0;
        for (int b = 0; b < kBits; ++b) {
            uint8_t c = colour(m, base, 8 * b, 0);
            if (c != 1 && c != 2) return -1;
            if (c == 1) f |= 1 << b;
        }
        return f;
    }
    static uint8_t colour(const pc::Machine& m, uint32_t base, int x, int y) {
        uint32_t off = base + uint32_t(y) * 40 + uint32_t(x) / 8;
        uint8_t bit = uint8_t(0x80 >> (x % 8)), c = 0;
        for (int p = 0; p < 4; ++p)
            if (m.vga.plane_byte(p, off) & bit) c = uint8_t(c | 1 << p);
        return c;
    }
    // A page holds frame f's pixels everywhere but under the pointer, if
    // the pointer is drawn there.
    static bool page_is_frame(const pc::Machine& m, uint32_t base, int f, bool pointerHere) {
        const PointerState& p = ptr_state();
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                bool under = pointerHere && x >= p.x && x < p.x + 16 && y >= p.y && y < p.y + 16;
                if (!under && colour(m, base, x, y) != frame_colour(f, x, y)) return false;
            }
        return true;
    }
    // The visible frame page, when one is up, is a frame and nothing else.
    static bool clean(const pc::Machine& m) {
        int f = shown_frame(m);
        if (f <= 0) return true;
        const PointerState& p = ptr_state();
        bool here = p.hideCount == 0 && p.page == m.vga.start_address() / 0x2000;
        return page_is_frame(m, m.vga.start_address(), f, here);
    }

    // A pointer on show over the frames is on the page the display shows.
    static bool lost(const pc::Machine& m) {
        const PointerState& p = ptr_state();
        if (p.hideCount != 0 || !win_layer().pointerAbovePanel || shown_frame(m) < 0) return false;
        return p.page != m.vga.start_address() / 0x2000;
    }

    std::vector<int> shown;
    bool checkTraces = false, jiggle = false;
    bool traced = false, lostPointer = false;

private:
    host::Script script_;
    std::unique_ptr<host::ScriptPlayer> player_;
    uint16_t lastStart_ = 0xFFFF;
    bool nudged_ = false;
};

// Consecutive repeats dropped: the exposures a run walked through.
std::vector<int> walked(const std::vector<int>& shown) {
    std::vector<int> out;
    for (int f : shown)
        if (out.empty() || out.back() != f) out.push_back(f);
    return out;
}

// A click on the panel at (x, y) of the strip, from wherever the pointer is:
// a move to a screen row below the split line brings it into the strip.
std::string panel_click(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(kSplit + y) + "\nclick " + std::to_string(x) + " " +
           std::to_string(y) + "\n";
}
const std::string kExit = panel_click(299, 21);
const std::string kFastForwardButton = panel_click(183, 21);
const std::string kRewindButton = panel_click(96, 21);
const std::string kStepForwardButton = panel_click(270, 21);
const std::string kStepBackButton = panel_click(241, 21);
const std::string kPlayLoopedButton = panel_click(212, 21);
const std::string kStopButton = panel_click(125, 21);
const std::string kFaceToggle = panel_click(20, 20);
const std::string kFaster = panel_click(269, 22);

pc::Config config(bool portWindows) {
    pc::Config c = testsupport::headless_config();
    c.port_windows = portWindows;
    return c;
}

class PlayerTest : public testsupport::MachineTest {
protected:
    explicit PlayerTest(bool portWindows = false) : MachineTest(config(portWindows)) {}

    void SetUp() override {
        MachineTest::SetUp();
        // The program's start-up, as far as the player needs it.
        ASSERT_NO_FATAL_FAILURE(testsupport::screens_up());
        // Frames go to expanded memory, as on the default machine.
        ASSERT_GT(ems_init(), 0);
        std::memset(backgroundBuffer, 0, 3 * kPlaneBytes);
        replayRequested = 0;
        playing = 0;
        main_screen_draw();
        ptr_show();
        m.set_frontend(&viewer);
    }
    void TearDown() override {
        m.set_frontend(nullptr);
        testsupport::screens_down();
        MachineTest::TearDown();
    }

    // A movie in memory: exposure i shows frames[i] (0 = a blank entry),
    // each frame stored the way a load stores it.
    void movie(const std::vector<uint16_t>& frames, uint16_t top = 0, uint16_t row = 0) {
        ExposureSheet& s = exposureSheet;
        for (uint16_t f : frames) {
            s.entries[s.count++] = f;
            if (f == 0) continue;
            FrameRecord& r = frameTable[f];
            if (r.useCount++ != 0) continue;
            BitMap* page = &framePages[kPicturePage];
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x) gfx_plot(page, int16_t(x), int16_t(y), frame_colour(f, x, y));
            StorageMethod* method = storage_new(kFrameStoreBytes);
            ASSERT_NE(method, nullptr);
            r.method = method;
            r.data = method->buffer;
            r.mask = r.data ? reinterpret_cast<uintptr_t>(r.data + frameSize) : kMaskInPair;
            r.size = method->store(page, &r.data, frameSize, &r.mask, method->page);
        }
        s.top = top;
        s.row = row;
    }
    // Frames 1 .. n, one exposure each.
    void movie_of(int n, uint16_t top = 0, uint16_t row = 0) {
        std::vector<uint16_t> frames;
        for (int i = 1; i <= n; ++i) frames.push_back(uint16_t(i));
        movie(frames, top, row);
    }

    // The player started as the main screen starts it, on the script's input.
    void run(uint16_t id, const std::string& script) {
        viewer.play(script);
        Gadget* g = main_gadget(id);
        ASSERT_NE(g, nullptr);
        EXPECT_NO_THROW(run_player(g, kMsgGadgetUp));
    }
    // The exposures shown, counted from 0.
    std::vector<int> exposures() const {
        std::vector<int> out;
        for (int f : walked(viewer.shown)) out.push_back(f - 1);
        return out;
    }

    Viewer viewer;
};

using Walk = std::vector<int>;

TEST_F(PlayerTest, PlayOnceRunsToTheLastExposureAndResumesOrRestarts) {
    struct Case {
        uint16_t atEnd, row;
        Walk walk;
    } cases[] = {
        {1, 2, {0, 1, 2, 3, 4}},  // after an end, or at program start: from the first
        {0, 2, {3, 4}},           // stopped before the end: on from there
        {0, 4, {4}},              // at the last already: it stays
    };
    movie_of(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        at_end = c.atEnd;
        exposureSheet.top = 0;
        exposureSheet.row = c.row;
        run(3, "frames 12\n" + kExit);
        EXPECT_EQ(exposures(), c.walk);
        EXPECT_EQ(play_position, 4.0f);
        EXPECT_EQ(at_end, 1);
        EXPECT_EQ(playing, 0);
    }
}

TEST_F(PlayerTest, LoopedPlayWrapsAndBlankExposuresShowTheBackground) {
    movie({1, 0, 2});
    run(0, "frames 7\n" + kExit);
    // Exposure 1 is blank: the background alone.
    Walk want = {0, 2, 1, 0, 2, 1, 0, 2};
    Walk got = walked(viewer.shown);
    ASSERT_GE(got.size(), want.size());
    got.resize(want.size());
    EXPECT_EQ(got, want);
}

TEST_F(PlayerTest, StepsWrapAtTheEnds) {
    struct Case {
        uint16_t id;
        int count, from, to;
    } cases[] = {
        {1, 4, 3, 0}, {5, 4, 0, 3}, {1, 4, 1, 2}, {5, 4, 2, 1},
        {1, 1, 0, 0}, {5, 1, 0, 0},  // one exposure: both steps stay on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " from " << c.from << " of " << c.count);
        frames_free_all(false);
        sheet_init();
        movie_of(c.count, 0, uint16_t(c.from));
        // A step moves once, then the player waits.
        run(c.id, "frames 6\n" + kExit);
        EXPECT_EQ(exposures(), Walk{c.to});
        EXPECT_EQ(play_position, float(c.to));
        EXPECT_EQ(exposureSheet.top + exposureSheet.row, c.to);
    }
}

TEST_F(PlayerTest, PanelStepsAndWindsMoveByOneAndFourAndStopAtTheEnds) {
    movie_of(10, 0, 1);
    // From exposure 1: wind to the end, back to the start, then step.
    run(4, kFastForwardButton + "frames 6\n" + kRewindButton + "frames 6\n" + kStepBackButton + kStepBackButton +
               kStepForwardButton + kExit);
    EXPECT_EQ(exposures(), (Walk{5, 9, 5, 1, 0, 9, 8, 9}));
    EXPECT_EQ(at_end, 1);
    EXPECT_EQ(play_position, 9.0f);
}

TEST_F(PlayerTest, SpeedIsExposuresPerPass) {
    struct Case {
        uint16_t position, knob;
        size_t firstOfOne, firstOfTwo;  // passes, from 1, that first show exposures 1 and 2
    } cases[] = {
        {32767, 32767, 1, 2},
        {32767, 16384, 2, 4},  // half speed: two passes for each exposure
        {0, 0, 25, 51},        // the slowest: 0.04 summed in single precision
    };
    movie_of(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        speedPosition = c.position;
        mainKnob = c.knob;
        exposureSheet.top = exposureSheet.row = 0;
        run(0, "frames 60\n" + kExit);
        const std::vector<int>& passes = viewer.shown;
        auto first = [&](int exposure) {
            for (size_t i = 0; i < passes.size(); ++i)
                if (passes[i] - 1 == exposure) return i + 1;
            return size_t(0);
        };
        EXPECT_EQ(first(1), c.firstOfOne);
        EXPECT_EQ(first(2), c.firstOfTwo);
    }
}

TEST_F(PlayerTest, EachFrameGoesUpOnTheOtherPage) {
    movie_of(6);
    // What the display shows at each poll, noted when it changes.
    struct Seen {
        uint16_t start;
        int frame;
    };
    std::vector<Seen> seen;
    struct PageWatch : pc::Frontend {
        Viewer* inner;
        std::vector<Seen>* seen;
        void on_poll(pc::Machine& m) override {
            Seen now{m.vga.start_address(), Viewer::shown_frame(m)};
            if (seen->empty() || seen->back().start != now.start || seen->back().frame != now.frame)
                seen->push_back(now);
            inner->on_poll(m);
        }
    } watch;
    watch.inner = &viewer;
    watch.seen = &seen;
    m.set_frontend(&watch);
    run(0, "frames 8\n" + kExit);
    m.set_frontend(&viewer);

    auto offset = [](int page) { return uint16_t((framePages[page].planes[0].seg - 0xA000) << 4); };
    std::vector<Seen> frames;
    for (const Seen& s : seen)
        if (s.frame > 0) frames.push_back(s);
    ASSERT_GE(frames.size(), 6u);
    // The page on show was 0: the first frame goes up on page 1, and every
    // new frame on the other page, never into the one on show.
    EXPECT_EQ(frames[0].start, offset(1));
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_NE(frames[i].frame, frames[i - 1].frame) << i;
        EXPECT_EQ(frames[i].start, i % 2 ? offset(0) : offset(1)) << i;
    }
    // The frame screen is left on page 0 for the next run.
    EXPECT_EQ(frameScreen->bitmap.planes[0], framePages[0].planes[0]);
    EXPECT_EQ(display_page, 0);
}

TEST_F(PlayerTest, ControlsDuringPlaybackLeaveItRunning) {
    movie_of(4);
    // Face toggle, faster, a key (the frames in front), a click on them (the
    // panel back), each followed by playback going on.
    run(0, "frames 4\n" + kFaceToggle + "frames 4\n" + kFaster + "frames 4\nkey a\nframes 4\nclick 100 60\nframes 4\n" +
               kExit);
    EXPECT_EQ(panel_face, 1);
    EXPECT_EQ(speedPosition, 32767 + 4095);
    EXPECT_EQ(frame_in_front, 0);
    // Looped play at full speed or more walks the four exposures over and
    // over; over 20 passes nothing holds it up.
    Walk got = walked(viewer.shown);
    EXPECT_GE(got.size(), 20u);
    for (size_t i = 1; i < got.size(); ++i)
        EXPECT_TRUE(got[i] == got[i - 1] % 4 + 1 || got[i] == (got[i - 1] + 1) % 4 + 1) << i;
}

// The mouse moves at interrupt windows on every port access.
class PlayerPointerTest : public PlayerTest {
protected:
    PlayerPointerTest() : PlayerTest(true) {}
};

TEST_F(PlayerPointerTest, ThePointerLeavesNoTraceOnTheFrames) {
    movie_of(5);
    viewer.checkTraces = true;
    viewer.jiggle = true;
    // Moves over the frames while they play, then play in the panel with
    // the pointer there, then steps with the pointer shown over the frames
    // in between.
    std::string moves;
    for (int i = 0; i < 12; ++i) moves += "move " + std::to_string(40 + 17 * i) + " " + std::to_string(30 + 7 * i) + "\n";
    const std::string up = "move 150 0\n";  // out of the strip, back over the frames
    run(0, moves + kStopButton + kPlayLoopedButton + "frames 10\n" + kStepForwardButton + up + "move 150 40\nmove 90 100\n" + kStepForwardButton + up +
               "move 160 60\nmove 60 20\n" + kStepBackButton + up + "move 200 80\n" + kExit);
    EXPECT_FALSE(viewer.traced);
    EXPECT_FALSE(viewer.lostPointer);
    // A step from the main screen with the pointer over the frames: it
    // comes back on the page the step put up.
    run(1, "move 100 60\nmove 120 80\n" + kExit);
    EXPECT_FALSE(viewer.traced);
    EXPECT_FALSE(viewer.lostPointer);
    // Both frame pages hold whole frames, or nothing at all (the page on
    // show is cleared at each start), once the player is gone.
    for (int page = 0; page < 2; ++page) {
        uint32_t base = uint32_t((framePages[page].planes[0].seg - 0xA000) << 4);
        uint8_t f = 0;
        for (int b = 0; b < kBits; ++b)
            if (Viewer::colour(m, base, 8 * b, 0) == 1) f = uint8_t(f | 1 << b);
        bool blank = true;
        for (int y = 0; y < kScreenHeight && blank; ++y)
            for (int x = 0; x < kScreenWidth && blank; ++x) blank = Viewer::colour(m, base, x, y) == 0;
        EXPECT_TRUE(blank || Viewer::page_is_frame(m, base, f, false)) << "page " << page;
    }
}

TEST_F(PlayerTest, LeavingSelectsThePositionAndGivesTheMainScreenBack) {
    movie_of(45, 30, 11);  // on exposure 41
    run(5, kExit);         // one step back: exposure 40
    EXPECT_EQ(exposureSheet.top, 30);
    EXPECT_EQ(exposureSheet.row, 10);
    EXPECT_EQ(win_layer().head, mainWindow);

    // From the editor's replay the main screen is left to the editor.
    replayRequested = 1;
    exposureSheet.top = exposureSheet.row = 0;
    run(5, kExit);  // back from the first: the last, 44
    EXPECT_EQ(exposureSheet.top, 29);
    EXPECT_EQ(exposureSheet.row, 15);
    EXPECT_NE(win_layer().head, mainWindow);
}

TEST_F(PlayerTest, AnEmptySheetShowsNothing) {
    Window* before = win_layer().head;
    run(0, "");
    EXPECT_EQ(win_layer().head, before);
    EXPECT_TRUE(viewer.shown.empty());
}

}  // namespace
