// The capture screen: takes into new frames and over existing ones, the
// sheet's end, background takes, what a grab puts on the frame screen at
// each depth, and the walk along the sheet. Each run is the screen entered
// from the main screen's capture gadget, driven by a script at its polls,
// with a picture file as the card's camera: black on the left half, white
// on the right.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/draw.h"
#include "gfx/planes.h"
#include "gfx/storage.h"
#include "gfx/vmem.h"
#include "ems/ems.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "player/capture.h"
#include "player/player.h"
#include "shell/alerts.h"
#include "shell/frame_screen.h"
#include "shell/geometry.h"
#include "shell/list_display.h"
#include "shell/main_entries.h"
#include "shell/main_layout.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "shell/panels.h"
#include "support/capture_fixture.h"
#include "support/machine_fixture.h"
#include "support/screens_fixture.h"
#include "support/script_user.h"
#include "support/video_fixture.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

// Made once a process (tests may run in processes side by side) and
// removed when it ends.
struct CameraPicture {
    std::string path =
        (fs::temp_directory_path() / ("capture_test_" + std::to_string(::getpid()) + ".png")).string();
    CameraPicture() {
        testsupport::write_grey_png(path, 320, 200, [](int x, int) { return uint8_t(x < 160 ? 0 : 255); });
    }
    ~CameraPicture() { fs::remove(path); }
};

std::string camera_picture() {
    static const CameraPicture picture;
    return picture.path;
}

pc::Config camera_config(uint32_t convKb = pc::Config{}.conv_kb) {
    pc::Config c = testsupport::headless_config();
    c.camera = camera_picture();
    c.conv_kb = convKb;
    return c;
}

class CaptureTest : public testsupport::CaptureTest {
protected:
    explicit CaptureTest(const pc::Config& config = camera_config()) : testsupport::CaptureTest(config) {}
};

TEST_F(CaptureTest, TakesMakeNewFramesOrRetakeTheOneNamed) {
    struct Case {
        const char* what;
        std::vector<uint16_t> sheet;
        uint16_t at;
        std::vector<uint16_t> want;
        uint16_t highest;
        bool made;
    } cases[] = {
        {"at the append place", {}, 0, {1}, 1, true},
        {"after frames", {2, 3}, 2, {2, 3, 4}, 4, true},
        {"on a blank entry", {3, 0, 3}, 1, {3, 4, 3}, 4, true},
        {"on a frame", {2, 3}, 1, {2, 3}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        movie(c.sheet, c.at);
        uint16_t usesBefore = frameTable[3].useCount;
        run(kGrab + kTake, 0);
        const ExposureSheet& s = exposureSheet;
        EXPECT_EQ(std::vector<uint16_t>(s.entries, s.entries + s.count), c.want);
        EXPECT_EQ(s.highestFrame, c.highest);
        uint16_t taken = c.want[c.at];
        if (c.made) {
            EXPECT_EQ(frameTable[taken].useCount, 1);
        }
        EXPECT_EQ(frameTable[3].useCount, usesBefore);
        // The take holds the grab: black (colour 1 at one plane) on the left.
        FrameRecord& r = frameTable[taken];
        ASSERT_NE(r.method, nullptr);
        BitMap* page = &framePages[kPicturePage];
        gfx_clear_planes(page->planes[0], kPlaneBytes, 0, 0x0F);
        r.method->showAlone(page, &r.data, r.method->page);
        uint16_t base = uint16_t((page->planes[0].seg - 0xA000) << 4);
        EXPECT_EQ(pixel(base, 10, 100), 1);
        EXPECT_EQ(pixel(base, 300, 100), 0);
        // The main list is back where it was.
        EXPECT_EQ(s.top, c.at);
        EXPECT_EQ(s.row, 0);
    }
}

TEST_F(CaptureTest, AFullSheetRefusesTheTakeWithTheOverflowAlert) {
    std::vector<uint16_t> full(kSheetEntries, 1);
    movie(full, kSheetEntries);
    run(kTake + kAlertOk, 0);
    EXPECT_TRUE(m.log.contains("alert 2"));
    EXPECT_EQ(exposureSheet.count, kSheetEntries);
    EXPECT_EQ(exposureSheet.highestFrame, 1);
}

// Ordinary memory a little above what the set-up takes, and no expanded
// memory.
class CaptureShortOfMemoryTest : public CaptureTest {
protected:
    CaptureShortOfMemoryTest() : CaptureTest(camera_config(256)) {}
};

TEST_F(CaptureShortOfMemoryTest, NoStoreForANewFrameGivesTheMemoryAlertAndTakesNothing) {
    std::vector<void*> taken;
    while (void* p = pc::dos_farmalloc(4096)) taken.push_back(p);
    run(kGrab + kTake + kAlertOk, 0);
    for (void* p : taken) pc::dos_farfree(p);
    EXPECT_TRUE(m.log.contains("alert 0"));
    EXPECT_EQ(exposureSheet.count, 0);
    EXPECT_EQ(exposureSheet.highestFrame, 0);
}

TEST_F(CaptureTest, ABackgroundTakeFillsTheBackgroundWithTheGrab) {
    run(kGrab + kTake, 1);
    // Eight greys: black is colour 7, every plane set, on the left half.
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const uint8_t* plane = backgroundBuffer + kPlaneBytes * p;
        EXPECT_EQ(plane[100 * 40 + 2], 0xFF);
        EXPECT_EQ(plane[100 * 40 + 30], 0x00);
    }
    EXPECT_EQ(movieInUse, 1);
    EXPECT_EQ(workingPalette[8].red, 0x3C);
    EXPECT_EQ(workingPalette[15].red, 0x00);
    EXPECT_EQ(backgroundMode, 1);
    EXPECT_EQ(capture_depth, 3);
}

TEST_F(CaptureTest, AGrabShowsThePictureInThePlanesOfItsDepth) {
    struct Case {
        const char* what;
        uint16_t mode;
        std::string script;
        uint8_t black;
    } cases[] = {
        {"frames, one plane", 0, kGrab, 8 | 1},
        {"background, eight greys", 1, kGrab, 8 | 7},
        {"background, four greys", 1, kFourGreys, 8 | 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaving leaves the frame page as the last grab made it.
        run(c.script, c.mode);
        EXPECT_EQ(page0_pixel(10, 50), c.black);
        EXPECT_EQ(page0_pixel(300, 50), 8);
    }
}

TEST_F(CaptureTest, NextAndPreviousSkipRunsOfOneFrame) {
    struct Case {
        const char* what;
        uint16_t at;
        std::string script;
        uint16_t want;
    } cases[] = {
        {"next from the first 5 reaches the 6", 0, kNext, 3},
        {"previous from the 6 reaches the last 5", 3, kPrevious, 2},
        {"next on the last goes to the append place", 3, kNext, 4},
        {"next at the append place goes to the first", 4, kNext, 0},
        {"previous on the first goes to the append place", 0, kPrevious, 4},
        {"the mode toggle lands on the run's first exposure", 2, kMode + kMode, 0},
    };
    movie({5, 5, 5, 6}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exposureSheet.top = c.at;
        run(c.script, 0);
        EXPECT_EQ(capture_position, c.want);
    }
    EXPECT_EQ(exposureSheet.count, 4);
}

TEST_F(CaptureTest, TheLevelFollowsItsButtonsAndKnobAndTheModeIsKept) {
    capture_level = 0;
    run(panel_click(87, 14), 1);
    EXPECT_EQ(capture_level, 0);
    EXPECT_EQ(capture_slider_value, 0x7FFF + 0x1111);
    run(panel_click(14, 14) + kMode, -1);
    EXPECT_EQ(capture_level, 1);
    EXPECT_EQ(capture_slider_value, 0x7FFF);
    // Left in frame mode, it opens in frame mode: the grab has one plane.
    EXPECT_EQ(backgroundMode, 0);
    EXPECT_EQ(capture_depth, 3);
    run(kGrab, -1);
    EXPECT_EQ(backgroundMode, 0);
    EXPECT_EQ(page0_pixel(10, 50), 8 | 1);
    // The knob dragged to the left end: the highest level, and a grab on
    // the release.
    std::memset(backgroundBuffer, 0, 3 * kPlaneBytes);
    run("move 50 171\ndrag 50 14 5 14 5\nwait 6\n", 1);
    EXPECT_EQ(capture_level, 15);
    EXPECT_LT(capture_slider_value, 0x1111);
    EXPECT_EQ(page0_pixel(10, 50), 8 | 7);
}

}  // namespace
