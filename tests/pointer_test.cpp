// The software pointer: hide nesting, the movement handler's busy rules,
// clipping at the screen's edges, transparency, pages, and no trace left
// behind by drawing under it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/draw.h"
#include "ui/gadget.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "gfx/vmem.h"
#include "support/fault_lines.h"
#include "support/machine_fixture.h"

namespace {

using Display = std::vector<uint8_t>;  // 4 planes x 64 KB

// A 16 x 16 image with every colour, colour 0 (transparent) among them.
struct TestImage {
    std::array<uint16_t, 5 * 16> data{};
    Image image{};
    explicit TestImage(int16_t depth) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                for (int p = 0; p < depth; ++p)
                    if (colour(x, y) >> p & 1) data[p * 16 + y] |= uint16_t(0x8000 >> x);
        image = Image{0, 0, 16, 16, depth, data.data(), 0x0F, 0, nullptr};
    }
    static uint8_t colour(int x, int y) { return uint8_t((x * 3 + y) % 16); }
};

struct PointerTest : testsupport::MachineTest {
    explicit PointerTest(const pc::Config& c = testsupport::headless_config()) : MachineTest(c) {}

    Display background;

    void SetUp() override {
        MachineTest::SetUp();
        // A background in which every pixel differs from its neighbours.
        for (int p = 0; p < 4; ++p)
            for (uint32_t off = 0; off < 0x10000; ++off)
                m.vga.set_plane_byte(p, off, uint8_t(off * 37 + p * 101 + (off >> 8) * 11));
        background = snapshot();
        ptr_init();
        ASSERT_EQ(input_init(), 1);
    }

    Display snapshot() const {
        Display d(4 * 0x10000);
        for (int p = 0; p < 4; ++p)
            for (uint32_t off = 0; off < 0x10000; ++off) d[p * 0x10000 + off] = m.vga.plane_byte(p, off);
        return d;
    }

    // The pointer image laid over a display by hand: image pixel (ix, iy)
    // lies on screen (x - hot x + ix, y - hot y + iy), opaque pixels only,
    // planes below the image's depth only, nothing outside 320 x 200.
    static Display with_pointer(Display d, const Image* img, int hx, int hy, int x, int y, int page = 0) {
        for (int iy = 0; iy < img->height; ++iy)
            for (int ix = 0; ix < img->width; ++ix) {
                int sx = x - hx + ix, sy = y - hy + iy;
                if (sx < 0 || sx >= 320 || sy < 0 || sy >= 200) continue;
                uint16_t bit = uint16_t(0x8000 >> ix);
                int c = 0;
                for (int p = 0; p < 4; ++p)
                    if (img->data[p * 16 + iy] & bit) c |= 1 << p;
                if (!c) continue;
                uint32_t off = uint32_t(page * 0x2000 + sy * 40 + sx / 8);
                uint8_t b = uint8_t(0x80 >> (sx % 8));
                for (int p = 0; p < img->depth; ++p) {
                    uint8_t& v = d[p * 0x10000 + off];
                    v = c >> p & 1 ? uint8_t(v | b) : uint8_t(v & ~b);
                }
            }
        return d;
    }

    void move_to(int x, int y) {
        m.mouse.host_move(2 * x, y);
        m.interrupt_window();
    }
};

TEST_F(PointerTest, InputStartsItShownAtFiftyFifty) {
    EXPECT_EQ(ptr_state().hideCount, 0);
    EXPECT_EQ(m.mouse.x(), 100);
    EXPECT_EQ(m.mouse.y(), 50);
    EXPECT_EQ(snapshot(), with_pointer(background, ptr_default_image(), 0, 0, 50, 50));
    EXPECT_TRUE(at_rest());
}

TEST_F(PointerTest, WithoutAMouseItIsMarkedAbsent) {
    pc::Config c = testsupport::headless_config();
    c.mouse = false;
    pc::Machine bare(c);
    pc::bind(&bare);
    ptr_init();
    EXPECT_EQ(input_init(), 0);
    EXPECT_EQ(ptr_state().hideCount, -1);
    pc::bind(&m);
}

TEST_F(PointerTest, HidesNestAndShowStopsAtZero) {
    Display shown = snapshot();
    EXPECT_EQ(ptr_hide(), 0);
    EXPECT_EQ(ptr_hide(), 1);
    EXPECT_EQ(snapshot(), background);
    EXPECT_EQ(ptr_show(), 1);
    EXPECT_EQ(snapshot(), background) << "one show of two hides keeps it hidden";
    EXPECT_EQ(ptr_show(), 0);
    EXPECT_EQ(snapshot(), shown);
    EXPECT_EQ(ptr_show(), 0);
    EXPECT_EQ(ptr_state().hideCount, 0);
    EXPECT_EQ(snapshot(), shown) << "a show at 0 draws nothing";
}

TEST_F(PointerTest, HandlerDoesNotDrawWhileHiddenOrBusy) {
    const Image* arrow = ptr_default_image();
    ptr_hide();
    ptr_state().movedWhileBusy = 0;
    move_to(120, 70);
    EXPECT_EQ(ptr_state().movedWhileBusy, 1);
    EXPECT_EQ(snapshot(), background);
    ptr_show();
    EXPECT_EQ(snapshot(), with_pointer(background, arrow, 0, 0, 120, 70)) << "the show draws at the new place";

    ptr_state().busy = 1;
    ptr_state().movedWhileBusy = 0;
    move_to(30, 20);
    EXPECT_EQ(ptr_state().movedWhileBusy, 1);
    EXPECT_EQ(snapshot(), with_pointer(background, arrow, 0, 0, 120, 70));
    ptr_state().busy = 0;

    move_to(30, 20);  // the driver sees no movement: nothing to draw
    move_to(31, 21);
    EXPECT_EQ(snapshot(), with_pointer(background, arrow, 0, 0, 31, 21));
    EXPECT_TRUE(at_rest());
}

TEST_F(PointerTest, ClipsAtTheEdgesAndKeepsColourZeroTransparent) {
    TestImage full(4), shallow(3);
    const struct {
        const Image* image;
        int hx, hy, x, y;
    } cases[] = {
        {ptr_default_image(), 0, 0, 319, 199},  // one pixel of the image
        {&full.image, 6, 6, 2, 3},              // from image column 4, row 3, at the corner
        {&full.image, 0, 0, 310, 100},          // cut at the right edge, in the last word
        {&full.image, 0, 0, 23, 190},           // across a word boundary, cut at the bottom
        {&full.image, 15, 15, 0, 0},            // only the hot spot's pixel
        {&shallow.image, 3, 1, 77, 120},        // plane 3 is left as it was
    };
    for (const auto& c : cases) {
        ptr_set_image(c.image, int16_t(c.hx), int16_t(c.hy));
        move_to(c.x, c.y);
        EXPECT_EQ(snapshot(), with_pointer(background, c.image, c.hx, c.hy, c.x, c.y))
            << "at " << c.x << "," << c.y << " hot " << c.hx << "," << c.hy;
        EXPECT_TRUE(at_rest());
    }
    ptr_set_image(ptr_default_image(), 0, 0);
    move_to(319, 199);
    Display d = snapshot();
    int changed = 0;
    for (size_t i = 0; i < d.size(); ++i) changed += d[i] != background[i];
    EXPECT_LE(changed, 2) << "one pixel, colour 3, in planes 0 and 1 at most";
    EXPECT_EQ(pixel(0, 319, 199), 3);
}

TEST_F(PointerTest, MovesWithItsPage) {
    const Image* arrow = ptr_default_image();
    move_to(40, 40);
    ptr_set_page(2);
    EXPECT_EQ(m.mouse.page(), 2);
    EXPECT_EQ(snapshot(), with_pointer(background, arrow, 0, 0, 40, 40, 2));
    move_to(90, 10);
    EXPECT_EQ(snapshot(), with_pointer(background, arrow, 0, 0, 90, 10, 2));
    ptr_hide();
    ptr_set_page(0);
    ptr_show();
    EXPECT_EQ(snapshot(), with_pointer(background, arrow, 0, 0, 90, 10, 0));
}

// Every port access is an interrupt window here, so the handler also runs
// in the middle of the pointer's own drawing and of the program's.
struct PointerUnderDrawing : PointerTest {
    static pc::Config config() {
        pc::Config c = testsupport::headless_config();
        c.port_windows = true;
        return c;
    }
    PointerUnderDrawing() : PointerTest(config()) {}

    // The display a routine gives with the pointer hidden; the display is
    // then put back as it was, with the pointer on show at (x, y).
    template <typename Routine>
    Display drawn_hidden(const Routine& c) {
        move_to(c.x, c.y);
        ptr_hide();
        Display beneath = snapshot();
        c.draw();
        Display drawn = snapshot();
        for (int p = 0; p < 4; ++p)
            for (uint32_t off = 0; off < 0x10000; ++off) m.vga.set_plane_byte(p, off, beneath[p * 0x10000 + off]);
        ptr_show();
        return drawn;
    }
};

TEST_F(PointerUnderDrawing, DrawingUnderItLeavesNoTrace) {
    const Image* arrow = ptr_default_image();
    BitMap page0{40, 200, 0, 4, 0, {pc::FarPtr{0xA000, 0}}};
    Display expected = background;
    const struct {
        int x, y;       // where the mouse goes just before the drawing
        int x0, y0, x1, y1;
        uint8_t colour;
    } steps[] = {
        {52, 52, 40, 40, 70, 70, 5},
        {60, 45, 45, 30, 80, 60, 0},
        {300, 190, 290, 180, 319, 199, 12},
        {10, 5, 0, 0, 30, 20, 15},
    };
    for (const auto& s : steps) {
        m.mouse.host_move(2 * s.x, s.y);  // delivered at the next interrupt window, inside the drawing
        ptr_hide();
        gfx_fill_rect(&page0, int16_t(s.x0), int16_t(s.y0), int16_t(s.x1), int16_t(s.y1), s.colour);
        ptr_show();
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x) {
                uint32_t off = uint32_t(y * 40 + x / 8);
                uint8_t b = uint8_t(0x80 >> (x % 8));
                for (int p = 0; p < 4; ++p) {
                    uint8_t& v = expected[p * 0x10000 + off];
                    v = s.colour >> p & 1 ? uint8_t(v | b) : uint8_t(v & ~b);
                }
            }
        EXPECT_EQ(snapshot(), with_pointer(expected, arrow, 0, 0, s.x, s.y)) << "after the fill at " << s.x0;
        move_to(s.x + 7, s.y + 3 > 199 ? 199 : s.y + 3);
    }
    ptr_hide();
    EXPECT_EQ(snapshot(), expected);
    EXPECT_TRUE(at_rest());
}

// What a routine that forgets to hide the pointer leaves: for each case, the
// display it gives with the pointer hidden, and where the pointer goes.
struct Forgetful {
    const char* what;
    int x, y;  // the pointer, on page 0
    void (*draw)();
};
const BitMap kPage0{40, 200, 0, 4, 0, {pc::FarPtr{0xA000, 0}}};
const BitMap kPage1{40, 200, 0, 4, 0, {pc::FarPtr{0xA200, 0}}};
const Forgetful kForgetful[] = {
    {"a fill over it", 52, 52, [] { gfx_fill_rect(&kPage0, 40, 40, 70, 70, 5); }},
    {"plots across it", 120, 80,
     [] {
         for (int16_t i = 0; i < 20; ++i) gfx_plot(&kPage0, int16_t(118 + i), int16_t(78 + i), uint8_t(i & 15));
     }},
    {"a latched copy of another page onto it", 200, 100,
     [] { vmem_copy_latched(kPage1.planes[0], kPage0.planes[0], 8000); }},
    {"a latched copy of it onto another page", 200, 100,
     [] { vmem_copy_latched(kPage0.planes[0], kPage1.planes[0], 8000); }},
    {"a fill of the next page under its box's last rows", 310, 195,
     [] { gfx_fill_rect(&kPage1, 288, 0, 319, 12, 9); }},
};


// Whatever such a routine does to the box the pointer is drawn in, it meets
// the picture beneath, never the pointer; the pointer stays drawn over what
// the routine left, and moving it away leaves exactly that.
TEST_F(PointerUnderDrawing, AnAccessToItsBoxMeetsThePictureBeneath) {
    const Image* arrow = ptr_default_image();
    for (const Forgetful& c : kForgetful) {
        Display drawn = drawn_hidden(c);
        c.draw();
        EXPECT_EQ(snapshot(), with_pointer(drawn, arrow, 0, 0, c.x, c.y)) << c.what;
        EXPECT_TRUE(at_rest()) << c.what;
        move_to(5, 5);
        ptr_hide();
        EXPECT_EQ(snapshot(), drawn) << c.what << ": moving away leaves what was drawn";
        ptr_show();
    }
}

// Without that guard, the pointer finds the routine's drawing in its box
// when it moves, says so, and puts the old picture back over it.
TEST_F(PointerUnderDrawing, WithoutTheGuardMovingAwaySpoilsThePictureAndSaysWhere) {
    const Forgetful& c = kForgetful[0];
    Display drawn = drawn_hidden(c);
    m.set_display_guard(false);
    testsupport::ExpectFaultLines faults;
    c.draw();
    move_to(5, 5);
    m.set_display_guard(true);
    EXPECT_EQ(faults.lines(), std::vector<std::string>{"pointer overdrawn 48 52"});
    ptr_hide();
    EXPECT_NE(snapshot(), drawn);
}

}  // namespace
