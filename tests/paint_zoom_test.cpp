// The zoom view on an editor set up as start-up leaves it: the locator,
// the three bands at every factor, painting through the magnifier, the
// arrows, leaving with the region written back, undo, and line tests.
#include <gtest/gtest.h>

#include <string>

#include "paint/frames_onion.h"
#include "paint/panel.h"
#include "paint/zoom.h"
#include "paint/zoom_geometry.h"
#include "support/editor_pictures_fixture.h"
#include "support/script_user.h"

namespace {

constexpr int S = 48, G = 12, kViewTop = S + G, kPanelTop = 156;

uint8_t pattern(int x, int y) { return uint8_t((x * 7 + y * 3 + x / 5) & 7); }

class Zoom : public testsupport::EditorPicturesTest {
protected:
    void SetUp() override {
        EditorPicturesTest::SetUp();
        m.set_frontend(&user);
        paint_window(pattern);
        undo_save();
        clean_save();
        editor.tool = kToolLine;
    }
    void TearDown() override {
        m.set_frontend(nullptr);
        EditorPicturesTest::TearDown();
    }

    // The zoom gadget pressed with the pointer at screen (x, y), then a
    // press in the picture.
    void zoom_at(int16_t x, int16_t y) {
        editor.mouseX = x;
        editor.mouseY = int16_t(y - kPanelTop);  // gadget messages are in panel rows
        zoom_locator_toggle();
        zoom_start();
    }
    int16_t region_w() const { return zoom_region_width(editor.zoomFactor); }
    int16_t region_h() const { return zoom_region_height(editor.zoomFactor, S); }

    // The layout shows the picture `colour` with the region magnified.
    ::testing::AssertionResult shows(uint8_t (*colour)(int, int)) const {
        const int z = editor.zoomFactor, top = editor.stripTop;
        for (int y = 0; y < kPanelTop; ++y)
            for (int x = 0; x < 320; ++x) {
                uint8_t want;
                if (y < S)
                    want = uint8_t(8 | colour(x, top + y));
                else if (y < kViewTop)
                    want = y == S || y == kViewTop - 1 ? 9 : 8;
                else
                    want = uint8_t(8 | colour(x / z + editor.regionX, (y - kViewTop) / z + editor.regionY));
                if (at(x, y) != want)
                    return ::testing::AssertionFailure() << "z " << z << ": (" << x << ", " << y << ") is "
                                                         << int(at(x, y)) << ", not " << int(want);
            }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult picture_is(uint8_t (*colour)(int, int)) const {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (at(x, y) != (8 | colour(x, y)))
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int(at(x, y));
        return ::testing::AssertionSuccess();
    }
    // A press at view (x, y) with the brush in pen, as the left-press table does it.
    void paint(int16_t x, int16_t y) {
        user.play("press left\nrelease left\n");
        left_press(x, y);
    }

    testsupport::ScriptUser user;
};

// The picture with dots of colour 6 at some pixels: what painting should give.
struct Dots {
    static inline std::vector<std::pair<int, int>> at;
    static uint8_t colour(int x, int y) {
        for (auto& d : at)
            if (d.first == x && d.second == y) return 6;
        return pattern(x, y);
    }
};

TEST_F(Zoom, TheLocatorStartsUnderThePointerAndComesOffAgain) {
    editor.mouseX = 100;
    editor.mouseY = 10 - kPanelTop;
    zoom_locator_toggle();
    EXPECT_EQ(editor.zoomLocator, 1);
    EXPECT_EQ(editor.tool, kToolZoomLocator);
    EXPECT_EQ(editor.savedTool, kToolLine);
    EXPECT_EQ(editor.locatorX, 100);
    EXPECT_EQ(editor.locatorY, 10);
    // Plane 0 inverted along the outline of an 80 x 24 rectangle, nothing else.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            bool edge = (x >= 100 && x < 180 && (y == 10 || y == 33)) || ((x == 100 || x == 179) && y >= 10 && y < 34);
            ASSERT_EQ(at(x, y), (8 | pattern(x, y)) ^ (edge ? 1 : 0)) << x << ", " << y;
        }
    // The magnifier's source is the picture without it.
    EXPECT_EQ(pixel(page_base(kClipPage), 100, 10), 8 | pattern(100, 10));
    zoom_locator_draw(editor.locatorX, editor.locatorY);
    EXPECT_TRUE(picture_is(pattern));
    zoom_locator_toggle();
    EXPECT_EQ(editor.zoomLocator, 0);
    EXPECT_EQ(editor.tool, kToolLine);
}

TEST_F(Zoom, AGadgetThatPutsTheLocatorAwayLeavesTheToolItChoseOrTheOneBefore) {
    const struct {
        const char* what;
        uint16_t gadget;
        uint8_t tool;
    } cases[] = {
        {"leaving the editor", kGadExit, kToolLine},
        {"another tool", kGadFill, kToolFill},
    };
    for (const auto& c : cases) {
        editor.tool = kToolLine;
        editor.mouseX = 100;
        editor.mouseY = 10 - kPanelTop;
        zoom_locator_toggle();
        gadget_handler(kMsgGadgetUp, panel_gadget(c.gadget), kLayoutNormal);
        EXPECT_EQ(editor.zoomLocator, 0) << c.what;
        EXPECT_EQ(editor.tool, c.tool) << c.what;
        EXPECT_TRUE(picture_is(pattern)) << c.what;
    }
}

TEST_F(Zoom, TheBandsAtEveryFactorAndThePictureBackOnLeaving) {
    const struct {
        uint8_t z;
        int16_t x, y;  // where the locator was placed
        int16_t regionX, regionY, stripTop;
    } cases[] = {
        {2, 300, 10, 160, 10, 10},    // pulled in from the right edge
        {4, 100, 100, 100, 100, 88},  // the region in the strip's middle
        {8, 7, 190, 7, 188, 152},     // the strip at the picture's foot
        {16, 313, 0, 300, 0, 0},
    };
    for (const auto& c : cases) {
        editor.zoomFactor = c.z;
        zoom_at(c.x, c.y);
        EXPECT_EQ(editor.zoomActive, 1);
        EXPECT_EQ(editor.regionX, c.regionX);
        EXPECT_EQ(editor.regionY, c.regionY);
        EXPECT_EQ(editor.stripTop, c.stripTop);
        EXPECT_EQ(editor.tool, kToolFreehand);
        EXPECT_EQ(editor.panelLayout, kLayoutZoom);
        EXPECT_TRUE(shows(pattern));
        EXPECT_TRUE(same_pixels(page_base(kUndoPage), window_base()));
        EXPECT_TRUE(same_pixels(page_base(kCleanPage), window_base()));
        zoom_exit();
        EXPECT_EQ(editor.zoomActive, 0);
        EXPECT_EQ(editor.tool, kToolLine);
        EXPECT_TRUE(picture_is(pattern)) << int(c.z);
    }
}

TEST_F(Zoom, PaintingThroughTheMagnifierReachesThePictureInsideTheRegionOnly) {
    Dots::at.clear();
    editor.zoomFactor = 4;
    editor.pen = 6;
    zoom_at(100, 100);  // region (100, 100), 80 x 24; strip from row 88
    // A press in the strip or the band paints nothing.
    left_press(41, 20);
    left_press(41, 50);
    EXPECT_TRUE(shows(pattern));
    // View (41, 82) shows picture pixel (100 + 41 / 4, 100 + 22 / 4).
    paint(41, 82);
    Dots::at.push_back({110, 105});
    EXPECT_TRUE(shows(Dots::colour));

    // A 4 x 4 brush at the region's corner stays inside it.
    editor_set_brush(kGadBrush4);
    paint(319, 155);
    for (int y = 120; y < 124; ++y)
        for (int x = 176; x < 180; ++x) Dots::at.push_back({x, y});
    EXPECT_TRUE(shows(Dots::colour));

    // The arrows move the region; what was painted moves along in the view.
    zoom_gadget(kGadZoomLeft);
    EXPECT_EQ(editor.regionX, 96);
    zoom_gadget(kGadZoomDown);
    EXPECT_EQ(editor.regionY, 104);
    EXPECT_EQ(editor.stripTop, 88);
    EXPECT_TRUE(shows(Dots::colour));
    zoom_gadget(kGadZoomOut);
    EXPECT_EQ(editor.zoomFactor, 2);
    EXPECT_EQ(editor.stripTop, 104);
    EXPECT_TRUE(shows(Dots::colour));
    zoom_gadget(kGadZoomIn);
    zoom_gadget(kGadZoomIn);
    EXPECT_EQ(editor.zoomFactor, 8);
    EXPECT_TRUE(shows(Dots::colour));

    // One more dot, then leave: the picture has every dot, and undo takes
    // back only the zoom's last action.
    editor_set_brush(kGadBrush1);
    paint(0, kViewTop);
    zoom_exit();
    Dots::at.push_back({96, 104});
    EXPECT_TRUE(picture_is(Dots::colour));
    undo_swap();
    Dots::at.pop_back();
    EXPECT_TRUE(picture_is(Dots::colour));
}

TEST_F(Zoom, TheArrowsSlideTheViewAtEveryFactor) {
    for (uint8_t z : {2, 4, 8, 16}) {
        editor.zoomFactor = z;
        zoom_at(6, 50);
        // Left twice: by 4, then by the 2 left to the edge, which at factor 2
        // is not a whole byte of the view.
        for (uint16_t id : {kGadZoomLeft, kGadZoomLeft, kGadZoomRight, kGadZoomDown, kGadZoomDown, kGadZoomUp,
                            kGadZoomRight, kGadZoomUp, kGadZoomUp}) {
            zoom_gadget(id);
            ASSERT_TRUE(shows(pattern)) << "gadget " << id;
        }
        zoom_exit();
    }
}

TEST_F(Zoom, UndoInZoomTakesBackTheLastDot) {
    Dots::at.clear();
    editor.pen = 6;
    zoom_at(100, 100);
    paint(41, 82);
    Dots::at.push_back({110, 105});
    EXPECT_TRUE(shows(Dots::colour));
    zoom_undo();
    EXPECT_TRUE(shows(pattern));
    zoom_undo();
    EXPECT_TRUE(shows(Dots::colour));
}

TEST_F(Zoom, TheFactorGadgetsStopAtTheirEnds) {
    editor.zoomFactor = 16;
    zoom_at(10, 10);
    zoom_gadget(kGadZoomIn);
    EXPECT_EQ(editor.zoomFactor, 16);
    EXPECT_TRUE(shows(pattern));
    for (int i = 0; i < 4; ++i) zoom_gadget(kGadZoomOut);
    EXPECT_EQ(editor.zoomFactor, 2);
    EXPECT_TRUE(shows(pattern));
}

TEST_F(Zoom, LineTestsShowTheirSkinsInTheStripAndKeepThemOnLeaving) {
    auto lines = [](int x, int y) -> uint8_t { return x == 120 && y < 150 ? 1 : 2; };
    auto skin = [](int x, int y) -> uint8_t { return x == 122 && y < 150 ? 1 : 3; };
    make_frame(1, lines);
    make_frame(2, skin);
    sheet_of({1, 2});
    editor.lineTestMode = 1;
    editorPicture->bitmap.depth = 1;
    onion_compose(0);
    editor.pen = 1;
    zoom_at(100, 100);
    // In the view: the line, the skin, the paper.
    const int z = editor.zoomFactor;
    EXPECT_EQ(at((120 - 100) * z, kViewTop + 5 * z), 8 | 1);
    EXPECT_EQ(at((122 - 100) * z, kViewTop + 5 * z), 8 | 2);
    EXPECT_EQ(at((121 - 100) * z, kViewTop + 5 * z), 8);
    paint(int16_t((130 - 100) * z), int16_t(kViewTop + 5 * z));
    EXPECT_EQ(at((130 - 100) * z + 1, kViewTop + 5 * z + 1), 8 | 1);
    zoom_exit();
    EXPECT_EQ(at(130, 105), 8 | 1);
    EXPECT_EQ(at(122, 105), 8 | 2);
    EXPECT_EQ(at(120, 105), 8 | 1);
    EXPECT_EQ(at(122, 180), 8);
    frame_store(0);
    EXPECT_EQ(frame_at(1, 130, 105), 1);
    EXPECT_EQ(frame_at(1, 131, 105), 2);
}

}  // namespace
