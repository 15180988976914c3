// Gadgets: hit areas and the search order, images, borders, complements and
// labels as they land in display memory, the redraw of a list, and the
// proportional knob's geometry, paging, dragging and drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "support/gadgets.h"
#include "support/machine_fixture.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/requester.h"
#include "ui/window.h"

namespace {

using testsupport::make_gadget;

class GadgetTest : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ptr_init();
        ptr_state().hideCount = 1;  // no pointer in the way of what the tests read
        gad_tracking_clear();
        win = Window{};
        win.left = 20;
        win.top = 30;
        win.width = 200;
        win.height = 100;
        win.bitmap.bytesPerRow = 40;
        win.bitmap.rows = 200;
        win.bitmap.depth = 4;
        win.bitmap.planes[0] = pc::FarPtr{0xA000, 0};
    }

    uint8_t px(int x, int y) const { return pixel(0, x, y); }
    struct Px {
        int x, y;
        uint8_t colour;
    };
    void expect_pixels(std::initializer_list<Px> want) const {
        for (const Px& p : want) EXPECT_EQ(px(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }
    void paint(int x0, int y0, int x1, int y1, uint8_t colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set_pixel(0, x, y, colour);
    }

    Window win;
};

// --- finding the gadget under the pointer ------------------------------------

TEST_F(GadgetTest, HitAreaIncludesRightAndBottomEdges) {
    static Gadget g;
    g = make_gadget(0, 0, 10, 5, 1);
    win.gadgets = &g;
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {
        {20, 30, true},  {30, 30, true},  {30, 35, true},  {25, 32, true},
        {19, 30, false}, {31, 30, false}, {20, 29, false}, {20, 36, false},
    };
    for (const Case& c : cases) {
        gad_tracking_clear();
        EXPECT_EQ(gad_find_at(int16_t(c.x), int16_t(c.y), nullptr, &win, 0) == &g, c.hit) << c.x << "," << c.y;
    }
}

TEST_F(GadgetTest, SearchStopsAtAGadgetOutsideTheWindow) {
    Gadget later = make_gadget(50, 10, 10, 10, 3);
    Gadget parked = make_gadget(250, 10, 10, 10, 2);  // left edge beyond the window's right edge
    parked.next = &later;
    Gadget first = make_gadget(0, 0, 10, 10, 1);
    first.next = &parked;
    win.gadgets = &first;
    EXPECT_EQ(gad_find_at(75, 45, nullptr, &win, 0), nullptr);
    EXPECT_EQ(gad_find_at(25, 35, nullptr, &win, 0), &first);
    // Searching from the later gadget on finds it.
    gad_tracking_clear();
    EXPECT_EQ(gad_find_at(75, 45, &later, &win, 0), &later);

    parked.left = -1;  // a negative corner ends the search as well
    gad_tracking_clear();
    EXPECT_EQ(gad_find_at(75, 45, nullptr, &win, 0), nullptr);
}

TEST_F(GadgetTest, ReleaseFollowsThePressedGadget) {
    Gadget b = make_gadget(40, 0, 10, 10, 2);
    Gadget a = make_gadget(0, 0, 10, 10, 1);
    a.next = &b;
    win.gadgets = &a;
    GadgetTracking& t = gad_tracking();

    ASSERT_EQ(gad_find_at(25, 35, nullptr, &win, 0), &a);
    t.pressed = 1;
    EXPECT_EQ(gad_find_at(25, 35, nullptr, &win, 1), &a);  // released on it
    EXPECT_EQ(t.gadget, &a);

    EXPECT_EQ(gad_find_at(65, 35, nullptr, &win, 1), nullptr);  // released on another gadget
    EXPECT_EQ(t.gadget, nullptr);
    EXPECT_EQ(t.window, &win);

    t.gadget = &a;
    EXPECT_EQ(gad_find_at(150, 90, nullptr, &win, 1), nullptr);  // released on no gadget
    EXPECT_EQ(t.gadget, nullptr);
    EXPECT_EQ(t.window, nullptr);
}

TEST_F(GadgetTest, ComplementHighlightInvertsOnPressAndRelease) {
    paint(0, 0, 319, 60, 9);
    Gadget a = make_gadget(0, 0, 15, 3, 1, kHighlightComplement, kActivateOnRelease);
    win.gadgets = &a;
    gad_track(&win, &a, 25, 31, 0);
    expect_pixels({{20, 30, 9 ^ 7}, {34, 32, 9 ^ 7}, {35, 32, 9}, {20, 33, 9}});  // the box is width x height
    gad_track(&win, &a, 25, 31, 1);
    EXPECT_EQ(px(20, 30), 9);
    // Without the release report a press leaves the face alone.
    a.activation = kActivateOnPress;
    gad_track(&win, &a, 25, 31, 0);
    EXPECT_EQ(px(20, 30), 9);
    EXPECT_TRUE(at_rest());
}

// --- drawing ---------------------------------------------------------------

TEST_F(GadgetTest, ImageTakesPickedPlanesFromDataAndTheRestFromOnOff) {
    paint(0, 0, 60, 10, 8);
    // 20 wide from column 13: three display words; two rows.
    static const uint16_t data[] = {
        0xAAAA, 0xA000, 0xFFFF, 0xF000,  // plane 0, rows 0 and 1
        0xF0F0, 0xF000, 0x0000, 0x0000,  // plane 2
    };
    Image img{3, 1, 20, 2, 3, data, 0x05, 0x02, nullptr};
    draw_image(&win, &img, 10, 2);
    for (int c = 0; c < 20; ++c) {
        int x = 13 + c;
        uint8_t p0 = (c < 16 ? data[0] >> (15 - c) : data[1] >> (31 - c)) & 1;
        uint8_t p2 = (c < 16 ? data[4] >> (15 - c) : data[5] >> (31 - c)) & 1;
        EXPECT_EQ(px(x, 3), 8 | p0 | 2 | p2 << 2) << c;  // plane 3 is beyond the depth: kept
    }
    for (int c = 0; c < 20; ++c) EXPECT_EQ(px(13 + c, 4), 8 | 1 | 2) << c;
    EXPECT_EQ(px(12, 3), 8);
    EXPECT_EQ(px(33, 3), 8);
    EXPECT_EQ(px(13, 2), 8);
    EXPECT_EQ(px(13, 5), 8);
    EXPECT_TRUE(at_rest());
}

TEST_F(GadgetTest, ImageChainDrawsEachAtTheSamePosition) {
    paint(0, 0, 40, 10, 0);
    Image second{4, 0, 2, 1, 4, nullptr, 0, 0x0F, nullptr};
    Image first{0, 0, 2, 1, 4, nullptr, 0, 0x03, &second};
    draw_image(&win, &first, 10, 0);
    expect_pixels({{10, 0, 3}, {11, 0, 3}, {12, 0, 0}, {14, 0, 15}, {15, 0, 15}});
}

TEST_F(GadgetTest, BorderPointsPastTheWindowArePulledInside) {
    paint(0, 0, 319, 199, 0);
    // Window 20..220 x 30..130; the border sits at offset (2, 3).
    static const int16_t past[] = {0, 0, 250, 0};
    static const int16_t edge[] = {0, 5, 198, 5};  // 20 + 2 + 198 = 220: on the edge, kept
    Border onEdge{2, 3, 6, 0, 0, 2, edge, nullptr};
    Border pastEdge{2, 3, 5, 0, 0, 2, past, &onEdge};
    draw_border(&win, &pastEdge, 0, 0);
    expect_pixels({{22, 33, 5}, {219, 33, 5}, {220, 33, 0}, {220, 38, 6}, {221, 38, 0}, {21, 33, 0}});
}

TEST_F(GadgetTest, ComplementInvertsThreePlanesInTheBoxOnly) {
    for (int x = 0; x < 40; ++x) set_pixel(0, x, 5, uint8_t(x & 15));
    draw_complement(&win, 7, 5, 20, 1);
    for (int x = 0; x < 40; ++x) {
        uint8_t want = (x >= 7 && x < 27) ? uint8_t((x & 15) ^ 7) : uint8_t(x & 15);
        EXPECT_EQ(px(x, 5), want) << x;
    }
    EXPECT_EQ(px(10, 4), 0);
    EXPECT_EQ(px(10, 6), 0);
    EXPECT_TRUE(at_rest());
}

TEST_F(GadgetTest, LabelBoxComesFirstOnlyInDrawModeOne) {
    paint(0, 0, 100, 30, 9);
    TextLabel plain{4, 2, 0, 0, 10, nullptr, "  ", nullptr};
    TextLabel boxed{4, 2, 1, 0, 0, nullptr, "  ", &plain};
    draw_text_labels(&win, &boxed, 8, 3);
    // Planes 0-2 take the back pen, plane 3 stays; the second label only
    // writes glyph pixels.
    expect_pixels({{8, 3, 2 | 8}, {23, 10, 2 | 8}, {24, 3, 9}, {8, 11, 9}, {8, 13, 9}});
    TextLabel letter{4, 2, 0, 0, 0, nullptr, "\xDB", nullptr};  // a full block
    draw_text_labels(&win, &letter, 40, 20);
    EXPECT_EQ(px(40, 20), 4);
}

TEST_F(GadgetTest, RefreshDrawsImagesSkipsBordersComplementsSelected) {
    paint(0, 0, 319, 199, 0);
    static const int16_t pts[] = {0, 0, 5, 0};
    static const Border frame{0, 0, 7, 0, 0, 2, pts, nullptr};
    static const Image face{0, 0, 4, 2, 3, nullptr, 0, 0x01, nullptr};
    Gadget selectedBorder = make_gadget(40, 0, 4, 2, 3, kHighlightComplement | kGadgetSelected);
    selectedBorder.render = &frame;
    Gadget plainBorder = make_gadget(20, 0, 4, 2, 2);
    plainBorder.render = &frame;
    plainBorder.next = &selectedBorder;
    Gadget image = make_gadget(0, 0, 4, 2, 1, kHighlightNone | kGadgetImageRender);
    image.render = &face;
    image.next = &plainBorder;
    win.gadgets = &image;

    Gadget stranger = make_gadget(0, 0, 1, 1, 99);
    gad_refresh(&stranger, &win, nullptr, -1);
    EXPECT_EQ(px(20, 30), 0);

    gad_refresh(&plainBorder, &win, nullptr, 1);  // from id 2, one gadget
    expect_pixels({{20, 30, 0}, {40, 30, 0}, {60, 30, 0}});

    // Borders are not drawn, but a selected one's complement is.
    win_refresh_gadgets(&win);
    expect_pixels({{20, 30, 1}, {23, 31, 1}, {40, 30, 0}, {60, 30, 7}, {63, 31, 7}, {64, 31, 0}});

    // A requester's list is searched instead of the window's.
    Gadget inReq = make_gadget(0, 0, 4, 2, 2, kHighlightNone | kGadgetImageRender);
    inReq.render = &face;
    Requester req{};
    req.gadgets = &inReq;
    win.left = 100;
    gad_refresh(&plainBorder, &win, &req, -1);
    EXPECT_EQ(px(100, 30), 1);
}

// --- proportional gadgets ----------------------------------------------------

class PropTest : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        slider = make_gadget(10, 20, 100, 10, 7, kHighlightNone, kActivateOnRelease, kGadgetProp, &state);
        win.gadgets = &slider;
        state.flags = kPropHoriz | kPropAutoKnob;
        state.background = 3;
        prop_setup(&win, &slider);
    }
    // x on the surface for a column of the container.
    int16_t col(int c) const { return int16_t(win.left + slider.left + c); }
    int16_t row() const { return int16_t(win.top + slider.top + 2); }

    Gadget slider{};
    PropState state{};
};

TEST_F(PropTest, SetupTakesTheGadgetAndWindow) {
    EXPECT_EQ(state.containerWidth, 100);
    EXPECT_EQ(state.containerHeight, 10);
    EXPECT_EQ(state.horizResolution, 655);
    EXPECT_EQ(state.vertResolution, 6553);
    EXPECT_EQ(state.leftBorder, 30);
    EXPECT_EQ(state.topBorder, 50);
}

TEST_F(PropTest, KnobGeometry) {
    struct Case {
        uint16_t pot, body;
        int16_t start, size;
    } cases[] = {
        {0, 0x2000, 30, 12},         {65535, 0x2000, 30 + 88, 12}, {32768, 0x8000, 30 + 25, 50},
        {0, 0, 30, 1},               {65535, 0, 30 + 99, 1},       {65535, 65535, 30, 100},
        {65535, 300, 30 + 100, 0},  // a body too small for a pixel
    };
    for (const Case& c : cases) {
        state.horizPot = c.pot;
        state.horizBody = c.body;
        KnobSpan k = prop_knob_horiz(&state);
        EXPECT_EQ(k.start, c.start) << c.pot << " " << c.body;
        EXPECT_EQ(k.size, c.size) << c.pot << " " << c.body;
    }
}

TEST_F(PropTest, PressBesideTheKnobPagesOnce) {
    struct Case {
        uint16_t flags, pot, body;
        int at;  // container column of the press
        int16_t held;
        uint16_t want;
        bool drag;
    } cases[] = {
        {kPropHoriz | kPropAutoKnob, 0x8000, 0x2000, 0, 0, 0x7000, false},
        {kPropHoriz | kPropAutoKnob, 0x0800, 0x2000, 0, 0, 0, false},
        {kPropHoriz | kPropAutoKnob, 0x8000, 0x2000, 99, 0, 0x9000, false},
        {kPropHoriz | kPropAutoKnob, 0xF800, 0x2000, 100, 0, 65535, false},
        {kPropHoriz, 0x8000, 0x2000, 0, 0, 0x8000 - 655, false},
        {kPropHoriz | kPropAutoKnob, 0x8000, 0x2000, 0, 1, 0x8000, false},  // held: no repeat
        // Knob of 12 at 30 + 44 = 74 for pot 0x8000: its first column drags, k + s pages.
        {kPropHoriz | kPropAutoKnob, 0x8000, 0x2000, 44, 0, 0x8000, true},
        {kPropHoriz | kPropAutoKnob, 0x8000, 0x2000, 56, 0, 0x9000, false},
        {kPropHoriz | kPropAutoKnob, 0x8000, 0x2000, 55, 0, 0x8000, true},
    };
    for (const Case& c : cases) {
        gad_tracking_clear();
        state.flags = c.flags;
        state.horizPot = c.pot;
        state.horizBody = c.body;
        gad_track(&win, &slider, col(c.at), row(), c.held);
        EXPECT_EQ(state.horizPot, c.want) << c.at << " held " << c.held;
        EXPECT_EQ(gad_tracking().knobDrag != 0, c.drag) << c.at;
    }
}

TEST_F(PropTest, DragMovesByResolutionPerPixel) {
    state.horizPot = 0x8000;
    state.horizBody = 0x2000;
    gad_track(&win, &slider, col(45), row(), 0);
    ASSERT_TRUE(gad_tracking().knobDrag);
    gad_track(&win, &slider, col(48), row(), 1);
    EXPECT_EQ(state.horizPot, 0x8000 + 1965);
    gad_track(&win, &slider, col(46), row(), 1);
    EXPECT_EQ(state.horizPot, 0x8000 + 655);
    gad_track(&win, &slider, col(300), row(), 1);  // far past the end
    EXPECT_EQ(state.horizPot, 65535);
    gad_track(&win, &slider, col(-200), row(), 1);
    EXPECT_EQ(state.horizPot, 0);
    EXPECT_EQ(state.vertPot, 0);  // a horizontal slider keeps its vertical pot
}

TEST_F(PropTest, DefaultKnobIsDrawnAndTheOldOneErased) {
    paint(0, 0, 319, 199, 0);
    state.horizPot = 0;
    state.horizBody = 0x2000;  // 12 wide
    win_refresh_gadgets(&win);
    int16_t top = 50, bottom = 59;  // the whole height: extent 9
    EXPECT_EQ(state.lastKnobX, 30);
    EXPECT_EQ(state.lastKnobWidth, 11);
    EXPECT_EQ(state.lastKnobHeight, 9);
    for (int c = 0; c < 9; ++c) EXPECT_EQ(px(30 + c, top), 5) << c;
    EXPECT_EQ(px(39, top), 0);
    EXPECT_EQ(px(30, top + 1), 5);
    for (int c = 1; c < 9; ++c) EXPECT_EQ(px(30 + c, top + 4), 4) << c;
    for (int c = 0; c < 10; ++c) EXPECT_EQ(px(30 + c, bottom), 0) << c;

    // Move right by 20 columns: what the old knob covered left of the new
    // start takes the background.
    state.horizPot = uint16_t(20u * 65535u / 88u + 1);
    gad_refresh(&slider, &win, nullptr, 1);
    EXPECT_EQ(state.lastKnobX, 50);
    for (int c = 30; c < 50; ++c) EXPECT_EQ(px(c, top + 3), 3) << c;
    EXPECT_EQ(px(50, top), 5);
    // Back left: what lies past the new knob's end is filled.
    paint(50, top, 61, bottom, 6);
    state.horizPot = 0;
    gad_refresh(&slider, &win, nullptr, 1);
    for (int c = 42; c <= 61; ++c) EXPECT_EQ(px(c, top + 3), 3) << c;
    EXPECT_EQ(px(30, top), 5);
    EXPECT_TRUE(at_rest());
}

TEST_F(PropTest, OnePixelKnobHasExtentOne) {
    state.flags = kPropHoriz | kPropVert | kPropAutoKnob;
    state.horizBody = 0x4000;
    for (uint16_t body : {uint16_t(0), uint16_t(1), uint16_t(7000)}) {  // 0, 0 and 1 pixel high
        state.vertBody = body;
        prop_draw_knob(&win, &slider);
        EXPECT_EQ(state.lastKnobHeight, 1) << body;
        EXPECT_EQ(state.lastKnobWidth, 24) << body;
    }
}

TEST_F(PropTest, ModifySetsPotsAndBodies) {
    struct Case {
        uint16_t flags, pot, body;
        uint16_t wantPot, wantBody;
    } cases[] = {
        {kPropHoriz | kPropAutoKnob, 1000, 0x3000, 1000, 0x3000},
        {kPropHoriz, 1000, 528, 1000 + 655, 0x1111},  // a body without auto knob: one step on
        {kPropHoriz, 1000, 0, 1000, 0x1111},
        {kPropVert, 1000, 528, 0x2222, 0x1111},  // only the vertical state moves
    };
    for (const Case& c : cases) {
        state.horizPot = 0x2222;
        state.horizBody = 0x1111;
        prop_modify(&slider, &win, nullptr, c.flags, c.pot, 0, c.body, 0, 1);
        EXPECT_EQ(state.flags, c.flags);
        EXPECT_EQ(state.horizPot, c.wantPot);
        EXPECT_EQ(state.horizBody, c.wantBody);
    }
}

TEST_F(PropTest, ModifyWithoutApplyChangesNothing) {
    paint(0, 0, 319, 199, 0);
    PropState before = state;
    prop_modify(&slider, &win, nullptr, kPropVert, 5, 6, 7, 8, 0);
    EXPECT_EQ(std::memcmp(&before, &state, sizeof state), 0);
    EXPECT_EQ(px(30, 50), 0);
}

}  // namespace
