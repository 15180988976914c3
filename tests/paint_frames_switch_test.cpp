// The editor's frames: stepping and new frames, onion skins and the line
// store of line-test mode, the background and line-test switches, and what
// each leaves in the palettes, the undo and clean pages and the movie.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "gfx/blit.h"
#include "gfx/planes.h"
#include "paint/frames_onion.h"
#include "paint/panel.h"
#include "support/editor_pictures_fixture.h"
#include "ui/gadget.h"

namespace {

using testsupport::Colours;

// Frame k: a colour-1 bar at x 40k (its lines), a colour-2 band, a colour-5
// corner and colour 0 elsewhere.
Colours frame_colours(int k) {
    // The bar is tested first, so it wins where the shapes overlap. Frame 1's bar covers x 40 to
    // 45, frame 4's x 160 to 165, so the bars of different frames never share a pixel.
    return [k](int x, int y) -> uint8_t {
        if (x >= 40 * k && x < 40 * k + 6 && y < 90) return 1;
        if (y >= 100 && y < 110) return 2;
        if (x < 10 && y < 10) return 5;
        return 0;
    };
}
// Frame number 0 stands for no frame. Without the test of k, frame_colours(0) would give a bar at
// x 0 to 5.
bool bar_of(int k, int x, int y) { return k && frame_colours(k)(x, y) == 1; }

// The background: a colour-1 block at the top right over colour 3.
uint8_t background_colour(int x, int y) { return x >= 300 && y < 10 ? 1 : 3; }

class Frames : public testsupport::EditorPicturesTest {
protected:
    void SetUp() override {
        EditorPicturesTest::SetUp();
        for (int k = 1; k <= 4; ++k) make_frame(uint16_t(k), frame_colours(k));
        // The buffer holds three planes of 8000 bytes one after the other, 40 bytes a row, the
        // leftmost pixel in the high bit. Pixel (305, 5) is byte 5 * 40 + 38 = 238, bit 0x40; its
        // colour 1 sets it in plane 0 alone.
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    if (background_colour(x, y) >> p & 1) backgroundBuffer[8000 * p + y * 40 + x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    // Sets the state of line-test mode by hand, without line_test_switch, so nothing is stored or
    // composed here. A test that needs the skins on show calls onion_compose itself.
    void line_test_on() {
        editor.lineTestMode = 1;
        editor.planes = 1;
        editorPicture->bitmap.depth = 1;
    }
    // The window shows, over plane 3, the lines of `lines` in plane 0 and the
    // skins of `first` and `second` (frame numbers, 0 none) in planes 1 and 2.
    ::testing::AssertionResult composed(int lines, int first, int second, bool backgroundSkin = false) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                bool skin2 = backgroundSkin ? background_colour(x, y) == 1 : bar_of(second, x, y);
                uint8_t want = uint8_t(8 | bar_of(lines, x, y) | bar_of(first, x, y) << 1 | skin2 << 2);
                if (at(x, y) != want)
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int(at(x, y))
                                                         << ", not " << int(want);
                // lineScratch must hold the same lines and skins as the window's planes 0 to 2,
                // one plane every 8000 bytes.
                for (int p = 0; p < 3; ++p)
                    if (buffer_bit(lineScratch + 8000 * p, x, y) != bool(want >> p & 1))
                        return ::testing::AssertionFailure() << "scratch plane " << p << " at (" << x << ", " << y << ")";
            }
        return ::testing::AssertionSuccess();
    }
};

// The skins are found by walking back from the entry, past blanks, the current frame and a skin
// already taken, and round from the first entry to the last. From entry 2 of 1 2 2 3 0 4, entry 1
// repeats frame 2, entry 0 gives frame 1, and the walk wraps to frame 4.
TEST_F(Frames, OnionSkinsAreTheTwoDifferentFramesBeforeTheCurrentOne) {
    const struct {
        const char* what;
        std::initializer_list<uint16_t> sheet;
        uint16_t entry;
        int lines, first, second;
    } cases[] = {
        {"past a repeat and a blank", {1, 2, 2, 3, 0, 4}, 5, 4, 3, 2},
        {"the first entry takes its skins from the end", {1, 2, 2, 3, 0, 4}, 0, 1, 4, 3},
        {"a repeat of the current frame is no skin", {1, 2, 2, 3, 0, 4}, 2, 2, 1, 4},
        {"two frames: one skin", {1, 2}, 0, 1, 2, 0},
        {"one frame: no skins", {3, 3, 0, 3}, 1, 3, 0, 0},
    };
    line_test_on();
    for (const auto& c : cases) {
        sheet_of(c.sheet);
        // Colour 7 sets planes 0 to 2 everywhere, so a plane that onion_compose fails to rewrite
        // shows up as a wrong pixel.
        paint_window([](int, int) -> uint8_t { return 7; });
        onion_compose(c.entry);
        EXPECT_TRUE(composed(c.lines, c.first, c.second)) << c.what;
        frames_free_all();
        for (int k = 1; k <= 4; ++k) make_frame(uint16_t(k), frame_colours(k));
    }
    // With the background switched on, plane 2 shows its lines instead.
    sheet_of({1, 2, 2, 3, 0, 4});
    // The first skin is still frame 3; only the second, frame 2, gives way to the background's
    // lines.
    backgroundMode = 1;
    onion_compose(5);
    EXPECT_TRUE(composed(4, 3, 0, true));
}

TEST_F(Frames, TheLineStoreChangesOnlyColourOnePixels) {
    // (200, 150) colour 2 drawn over, (201, 150) colour 1 rubbed out,
    // (202, 150) colour 5 left alone, (203, 150) colour 2 drawn and rubbed
    // out before the store.
    auto colours = [](int x, int y) -> uint8_t {
        if (y == 150 && x >= 200 && x <= 203) return std::array<uint8_t, 4>{2, 1, 5, 2}[size_t(x - 200)];
        return frame_colours(1)(x, y);
    };
    make_frame(1, colours);
    sheet_of({1, 2});
    line_test_on();
    std::memcpy(workingPalette, kOnionColour, sizeof kOnionColour);  // a mark
    const auto before = frame_pixels(1);
    onion_compose(0);
    onion_palette_load();
    // In line-test mode plane 0 holds the lines and planes 1 and 2 the skins. Drawing is therefore
    // imitated by setting or clearing bit 0 and keeping the others.
    put(200, 150, uint8_t(at(200, 150) | 1));
    put(201, 150, uint8_t(at(201, 150) & ~1));
    put(203, 150, uint8_t(at(203, 150) | 1));
    put(203, 150, uint8_t(at(203, 150) & ~1));
    put(20, 20, uint8_t(at(20, 20) | 1));  // a new line on colour 0
    // The argument is a place in the sheet, not a frame number: entry 0 holds frame 1.
    frame_store(0);

    auto after = frame_pixels(1);
    EXPECT_EQ(after[150 * 320 + 200], 1);
    EXPECT_EQ(after[150 * 320 + 201], 0);
    EXPECT_EQ(after[150 * 320 + 202], 5);
    EXPECT_EQ(after[150 * 320 + 203], 2);
    EXPECT_EQ(after[20 * 320 + 20], 1);
    // The rest must be as before the store, including the colour-2 band and the colour-5 corner,
    // which one plane of lines cannot show.
    for (size_t i = 0; i < after.size(); ++i) {
        if (i != 150 * 320 + 200 && i != 150 * 320 + 201 && i != 20 * 320 + 20) {
            ASSERT_EQ(after[i], before[i]) << i;
        }
    }
    EXPECT_EQ(movieInUse, 1);
    // The onion colours never reach the movie's colours.
    EXPECT_EQ(std::memcmp(workingPalette, kOnionColour, sizeof kOnionColour), 0);

    // Once stored, the line rubbed out again is colour 0, not the 2 it once was.
    put(200, 150, uint8_t(at(200, 150) & ~1));
    frame_store(0);
    EXPECT_EQ(frame_at(1, 200, 150), 0);
    EXPECT_EQ(frame_at(1, 202, 150), 5);
}

TEST_F(Frames, TheLineTestSwitchKeepsTheMoviesColoursAndBringsThemBack) {
    sheet_of({1, 2});
    PaletteEntry edited[8];
    for (int k = 0; k < 8; ++k) edited[k] = PaletteEntry{uint8_t(k), uint8_t(2 * k), uint8_t(3 * k), 0};
    // The edit goes into the shown palette alone, where the picture's colours begin at place 8.
    // The movie's palette can match it later only because the switch stored it.
    std::memcpy(editorPalette + 8, edited, sizeof edited);
    // Neither pen can be drawn in a single plane, so the switch has to replace both.
    editor.pen = 5;
    editor.secondPen = 3;
    frame_show(0);

    line_test_switch();
    EXPECT_EQ(editor.lineTestMode, 1);
    EXPECT_EQ(editor.pen, 1);
    EXPECT_EQ(editor.secondPen, 0);
    EXPECT_EQ(editorPicture->bitmap.depth, 1);
    // Leaving frame mode stored the edited colours; the onion skins' are shown.
    EXPECT_EQ(std::memcmp(workingPalette, edited, sizeof edited), 0);
    EXPECT_EQ(std::memcmp(editorPalette + 8, kOnionGrey, sizeof kOnionGrey), 0);
    EXPECT_TRUE(composed(1, 2, 0));

    onion_colour_toggle();
    EXPECT_EQ(std::memcmp(editorPalette + 8, kOnionColour, sizeof kOnionColour), 0);
    // Place 8 + k of editorPalette shows through DAC register 16 + k, so this checks that the
    // toggle reached the display as well as the table.
    EXPECT_EQ(m.vga.dac(16 + 2)[0], kOnionColour[2].red);
    onion_colour_toggle();
    // Setting the mode by hand and loading the palette again tests the colours alone. Place 4 is
    // the colour of plane 2 by itself, where the background's lines go; place 2 belongs to the
    // frame skin and stays grey.
    backgroundMode = 1;
    onion_palette_load();
    // The background's skin keeps its colour on the grey table.
    EXPECT_EQ(std::memcmp(&editorPalette[8 + 4], &kOnionColour[4], sizeof(PaletteEntry)), 0);
    EXPECT_EQ(std::memcmp(&editorPalette[8 + 2], &kOnionGrey[2], sizeof(PaletteEntry)), 0);

    line_test_switch();
    EXPECT_EQ(editor.lineTestMode, 0);
    EXPECT_EQ(backgroundMode, 0);
    EXPECT_EQ(editorPicture->bitmap.depth, 3);
    EXPECT_EQ(std::memcmp(workingPalette, edited, sizeof edited), 0);
    EXPECT_EQ(std::memcmp(editorPalette + 8, edited, sizeof edited), 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(m.vga.dac(uint8_t(16 + k))[2], edited[k].blue) << k;
    // The frame itself again, in all its colours.
    EXPECT_EQ(at(45, 50), 8 | 1);
    EXPECT_EQ(at(5, 5), 8 | 5);
    EXPECT_EQ(at(50, 105), 8 | 2);
}

TEST_F(Frames, TheLineTestSwitchShowsTheGadgetPicturesOfTheModeItGoesTo) {
    sheet_of({1, 2});
    frame_show(0);
    const struct {
        const char* what;
        uint16_t backgroundSkin;
    } cases[] = {{"frame skins", 0}, {"the background as a skin", 1}};
    for (const auto& c : cases) {
        // The first pass enters line-test mode and the second leaves it, so the next case starts
        // in frame mode again.
        for (int i = 0; i < 2; ++i) {
            line_test_switch();
            // With the background on as a skin, the second pass must also undo that choice in the
            // gadget pictures.
            if (editor.lineTestMode && c.backgroundSkin) background_switch();
            Gadget* background = panel_gadget(kGadBackground);
            Gadget* lineTest = panel_gadget(kGadLineTest);
            // The pointers are copied before mode_gadget_pictures sets them again; read
            // afterwards, they would match whatever the switch had left.
            const void* shown[] = {background->render, lineTest->render};
            // What the mode now in force shows.
            mode_gadget_pictures(editor.lineTestMode);
            EXPECT_EQ(shown[0], background->render) << c.what << ", line test " << editor.lineTestMode;
            EXPECT_EQ(shown[1], lineTest->render) << c.what << ", line test " << editor.lineTestMode;
        }
    }
}

TEST_F(Frames, EveryBackgroundSwitchStartsUndoAndTheCleanPageAfresh) {
    sheet_of({1, 2});
    for (int lineTest = 0; lineTest < 2; ++lineTest) {
        if (lineTest) line_test_on();
        frame_show(0);
        // The first switch goes to the background and the second back to the frame, so both
        // directions are checked in both modes.
        for (int i = 0; i < 2; ++i) {
            // Stale pages: anything but the picture now on show.
            gfx_clear_planes(editorPages[kUndoPage].planes[0], planeSize, 0, 0x0F);
            gfx_clear_planes(editorPages[kCleanPage].planes[0], planeSize, 0, 0x0F);
            // A palette undo left waiting would belong to the picture that has just gone, so the
            // switch must drop it.
            editor.paletteUndoPending = 1;
            background_switch();
            EXPECT_TRUE(same_pixels(page_base(kUndoPage), window_base())) << lineTest << " " << i;
            EXPECT_TRUE(same_pixels(page_base(kCleanPage), window_base())) << lineTest << " " << i;
            EXPECT_EQ(editor.paletteUndoPending, 0);
        }
    }
}

TEST_F(Frames, TheBackgroundSwitchShowsTheBackgroundAndBackWithTheirColours) {
    sheet_of({1, 2});
    // Places 0 to 7 of workingPalette are the frames' colours and 8 to 15 the background's. The
    // first member of an entry is blue, so background colour 3 has blue 13.
    for (int k = 0; k < 8; ++k) workingPalette[8 + k] = PaletteEntry{uint8_t(10 + k), 0, 0, 0};
    std::memcpy(editorPalette + 8, workingPalette, 8 * sizeof(PaletteEntry));
    frame_show(1);
    editor.currentEntry = 1;
    // This edit exists only in the window, so the switch must store frame 2 before the background
    // covers it.
    put(0, 199, 8 | 4);  // an edit of frame 2
    background_switch();
    EXPECT_EQ(backgroundMode, 1);
    EXPECT_EQ(frame_at(2, 0, 199), 4);
    EXPECT_EQ(at(305, 5), 8 | 1);
    EXPECT_EQ(at(100, 100), 8 | 3);
    EXPECT_EQ(editorPalette[8 + 3].blue, 13);

    put(100, 100, 8 | 6);  // an edit of the background
    editorPalette[8 + 6].blue = 40;
    background_switch();
    EXPECT_EQ(backgroundMode, 0);
    EXPECT_EQ(workingPalette[8 + 6].blue, 40);
    // Colour 6 is planes 1 and 2, at offsets 8000 and 16000. The pixel was colour 3 before, so the
    // bit in plane 2 can only come from the edit.
    EXPECT_TRUE(buffer_bit(backgroundBuffer + 8000, 100, 100) && buffer_bit(backgroundBuffer + 16000, 100, 100));
    EXPECT_EQ(at(0, 199), 8 | 4);
    EXPECT_EQ(std::memcmp(editorPalette + 8, workingPalette, 8 * sizeof(PaletteEntry)), 0);
}

TEST_F(Frames, InLineTestModeTheBackgroundSwitchKeepsTheLinesDrawnSinceTheLastStore) {
    sheet_of({1, 2});
    line_test_on();
    onion_compose(0);
    // The line is in the window but not yet in frame 1. The switch composes the window anew, so it
    // has to store the line first or lose it.
    put(250, 50, uint8_t(at(250, 50) | 1));
    background_switch();
    EXPECT_EQ(backgroundMode, 1);
    EXPECT_EQ(at(250, 50) & 1, 1);
    EXPECT_EQ(frame_at(1, 250, 50), 1);
    EXPECT_EQ(at(305, 5), 8 | 4);  // the background's lines as the second skin
    background_switch();
    EXPECT_EQ(backgroundMode, 0);
    EXPECT_EQ(at(250, 50), 8 | 1);
}

TEST_F(Frames, TheBackgroundSwitchMakesANewFrameForABlankEntryOrTheAppendPlace) {
    const struct {
        std::initializer_list<uint16_t> sheet;
        uint16_t entry;
        std::vector<uint16_t> after;
    } cases[] = {
        {{1, 0, 2}, 1, {1, 5, 2}},  // in the blank's place
        {{1, 2}, 2, {1, 2, 5}},     // at the end
        {{}, 0, {5}},
    };
    for (const auto& c : cases) {
        sheet_of(c.sheet);
        // The new frame takes the number after the highest, here 5. Setting this by hand gives
        // that number even for the sheets that use fewer than four frames.
        exposureSheet.highestFrame = 4;
        editor.currentEntry = c.entry;
        // Starting on the background makes the switch go to a frame, which is where a blank entry
        // or the place after the last one needs a new frame.
        backgroundMode = 1;
        background_switch();
        EXPECT_EQ(backgroundMode, 0);
        EXPECT_EQ(std::vector<uint16_t>(exposureSheet.entries, exposureSheet.entries + exposureSheet.count), c.after);
        EXPECT_EQ(exposureSheet.entries[editor.currentEntry], 5);
        // What is drawn now is the new frame's.
        put(3, 3, 8 | 7);
        frame_store(editor.currentEntry);
        EXPECT_EQ(frame_at(5, 3, 3), 7);
        // Frame 5 is freed so that the next case can make it again.
        frame_free(5);
    }
}

TEST_F(Frames, ABackgroundSwitchWithoutRoomForANewFrameStaysOnTheBackground) {
    testsupport::BoxAnswerer answers;
    m.set_frontend(&answers);
    ExposureSheet& s = exposureSheet;
    sheet_of({});
    for (uint16_t i = 0; i < kSheetEntries; ++i) s.entries[i] = 1;
    s.count = kSheetEntries;
    // The sheet was filled directly, so frame 1's use count is set to agree with it.
    frameTable[1].useCount = kSheetEntries;
    editor.currentEntry = kSheetEntries;  // the append place
    backgroundMode = 1;
    for (uint8_t p = 0; p < 3; ++p)
        gfx_copy_plane(backgroundBuffer + 8000 * p, editorPicture->bitmap.planes[0], planeSize, p);
    put(10, 10, 8 | 6);
    PaletteEntry shown[16];
    std::memcpy(shown, editorPalette, sizeof shown);
    std::vector<uint8_t> picture;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) picture.push_back(at(x, y));

    background_switch();
    // The answerer is a local object, so it is taken off the machine before the checks below, one
    // of which can leave the test early.
    m.set_frontend(nullptr);
    const auto& log = m.log.lines();
    EXPECT_NE(std::find(log.begin(), log.end(), "alert 0"), log.end());
    EXPECT_EQ(backgroundMode, 1);
    EXPECT_EQ(s.count, kSheetEntries);
    EXPECT_EQ(editor.currentEntry, kSheetEntries);
    EXPECT_EQ(std::memcmp(shown, editorPalette, sizeof shown), 0);
    size_t i = 0;
    // The edit at (10, 10) is part of the saved picture, so a refused switch must leave it on show
    // too.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(at(x, y), picture[i++]) << x << ", " << y;
}

TEST_F(Frames, StepsStoreTheFrameAndGoToTheNextDifferentOne) {
    sheet_of({1, 2, 2, 0, 3});
    frame_show(0);
    put(7, 7, 8 | 6);
    const struct {
        int16_t direction;
        uint16_t entry;
        int bar;
    } steps[] = {{+1, 1, 2}, {+1, 4, 3}, {+1, 0, 1}, {-1, 4, 3}, {-1, 2, 2}, {-1, 0, 1}};
    for (const auto& st : steps) {
        frame_step(st.direction);
        EXPECT_EQ(editor.currentEntry, st.entry);
        EXPECT_EQ(at(40 * st.bar + 2, 50), 8 | 1) << st.entry;
        EXPECT_TRUE(same_pixels(page_base(kUndoPage), window_base()));
    }
    // The first step stored the edit in frame 1, and the last step came back to entry 0 and shows
    // it.
    EXPECT_EQ(frame_at(1, 7, 7), 6);
    EXPECT_EQ(at(7, 7), 8 | 6);

    // Nowhere to go on a sheet of one frame; and nothing at all while the
    // background is edited.
    sheet_of({2, 0, 2});
    editor.currentEntry = 2;
    frame_step(+1);
    EXPECT_EQ(editor.currentEntry, 2);
    sheet_of({1, 2});
    editor.currentEntry = 0;
    backgroundMode = 1;
    frame_step(+1);
    frame_new_action();
    EXPECT_EQ(editor.currentEntry, 0);
    EXPECT_EQ(exposureSheet.count, 2);
}

TEST_F(Frames, ANewFrameGoesAfterTheCurrentEntryOnWhitePaperWithItsSkins) {
    sheet_of({1, 2});
    frame_show(0);
    frame_new_action();
    EXPECT_EQ(exposureSheet.count, 3);
    EXPECT_EQ(editor.currentEntry, 1);
    EXPECT_EQ(exposureSheet.entries[1], 5);
    EXPECT_EQ(exposureSheet.entries[2], 2);
    // Both pixels had a colour in frame 1, the bar and the corner. A value of 8 is plane 3 alone,
    // so the new frame is empty.
    EXPECT_EQ(at(45, 50), 8);
    EXPECT_EQ(at(5, 5), 8);

    line_test_on();
    frame_new_action();
    EXPECT_EQ(editor.currentEntry, 2);
    EXPECT_EQ(exposureSheet.entries[2], 6);
    // Frame 5 is blank; the skins come from the frames before it.
    EXPECT_TRUE(composed(0, 0, 1));
}

}  // namespace
