// Plot, line, rectangle, ellipse and text, read back pixel by pixel.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "gfx/draw.h"
#include "pc/bios.h"
#include "support/machine_fixture.h"

namespace {

using Points = std::set<std::pair<int, int>>;

struct GfxDraw : testsupport::MachineTest {
    static constexpr uint16_t kBase = 0x4000;  // page 2
    BitMap bm{40, 200, 0, 4, 0, {pc::FarPtr{0xA400, 0}}};

    // A font of our own in the ROM's place, so every glyph has ink at both
    // edges and the full block is full.
    void SetUp() override {
        // The base set-up comes first, so that the font is written last and nothing done there can
        // replace it.
        MachineTest::SetUp();
        uint8_t* font = m.ram() + pc::Bios::kFontAddr.linear();
        // OR with 0x81 lights the first and last column of every row, so a glyph that is one pixel
        // off or cut short shows. Code 0xDB is solid.
        for (int c = 0; c < 256; ++c)
            for (int r = 0; r < 8; ++r) font[8 * c + r] = c == 0xDB ? 0xFF : uint8_t((c * 31 + r * 17) | 0x81);
    }
    bool glyph_pixel(uint8_t code, int row, int col) {
        return m.ram()[pc::Bios::kFontAddr.linear() + 8 * code + row] & (0x80 >> col);
    }

    // Every pixel of page 2 that is not the background colour.
    Points drawn(uint8_t background = 0) const {
        Points out;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (pixel(kBase, x, y) != background) out.insert({x, y});
        return out;
    }
    bool display_untouched() const {
        // Covers 64K of each plane, not just page 2, so a write that strays into another page is
        // found too. The display must have been cleared to 0 beforehand.
        for (int p = 0; p < 4; ++p)
            for (uint32_t off = 0; off < 0x10000; ++off)
                if (m.vga.plane_byte(p, off)) return false;
        return true;
    }
};

TEST_F(GfxDraw, PlotDrawsInsideTheScreenOnly) {
    // Unchecked, x 320 would land in byte 40, the first pixel of the next row, and y 200 just past
    // the last row, so a rejected plot is checked against all of display memory.
    const struct {
        int x, y;
        bool draws;
    } cases[] = {{319, 199, true}, {0, 0, true}, {320, 0, false}, {-1, 5, false},
                 {5, -1, false},   {0, 200, false}, {-32768, 0, false}};
    for (const auto& c : cases) {
        fill_display(0);
        gfx_plot(&bm, int16_t(c.x), int16_t(c.y), 9);
        if (c.draws)
            EXPECT_EQ(drawn(), (Points{{c.x, c.y}})) << c.x << "," << c.y;
        else
            EXPECT_TRUE(display_untouched()) << c.x << "," << c.y;
        EXPECT_TRUE(at_rest());
    }
}

TEST_F(GfxDraw, PlotReplacesOnlyThePlanesBelowTheDepth) {
    fill_display(0);
    set_pixel(kBase, 7, 3, 15);
    set_pixel(kBase, 6, 3, 15);
    BitMap three = bm;
    three.depth = 3;
    gfx_plot(&three, 7, 3, 2);
    // Colour 2 clears planes 0 and 2 and sets plane 1, while plane 3 lies above the depth and
    // keeps its bit: 15 becomes 10.
    EXPECT_EQ(pixel(kBase, 7, 3), 8 | 2);
    EXPECT_EQ(pixel(kBase, 6, 3), 15) << "neighbour in the same byte";
    EXPECT_TRUE(at_rest());
}

// Halfway points stay with the left end on a flat line and with the upper end on a steep one: from
// (0,0) to (4,2), column 1 would be at 0.5 and stays on row 0. Drawing backwards must light the
// same pixels, so the tie rule cannot depend on which end is given first. The last case stops at
// column 319 instead of wrapping onto the next row.
TEST_F(GfxDraw, LinesIncludeBothEndsInEitherDirection) {
    const struct {
        int x0, y0, x1, y1;
        Points expect;
    } cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {0, 4, 4, 2, {{0, 4}, {1, 4}, {2, 3}, {3, 3}, {4, 2}}},
        {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {2, 4, 0, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {10, 5, 3, 5, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}},
        {6, 6, 6, 6, {{6, 6}}},
        {317, 0, 322, 0, {{317, 0}, {318, 0}, {319, 0}}},
    };
    for (const auto& c : cases) {
        fill_display(0);
        gfx_line(&bm, int16_t(c.x0), int16_t(c.y0), int16_t(c.x1), int16_t(c.y1), 5);
        EXPECT_EQ(drawn(), c.expect) << "(" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ")";
        // drawn() tells ink from background without looking at the colour, so that is checked here
        // on one pixel.
        EXPECT_EQ(pixel(kBase, c.x0 < 320 ? c.x0 : 319, c.y0), 5);
    }
    EXPECT_TRUE(at_rest());
}

TEST_F(GfxDraw, RectangleCoversExactlyItsInclusiveArea) {
    // The spans cover one byte plus a pixel, exactly one byte, a whole byte between two partial
    // ones (5 to 21), a single pixel, and the full height.
    const struct {
        int x0, y0, x1, y1;
    } cases[] = {{0, 0, 8, 2}, {0, 0, 7, 0}, {5, 3, 21, 9}, {16, 1, 16, 1}, {3, 0, 40, 199}};
    for (const auto& c : cases) {
        fill_display(0);
        // Going from 6 to 11 has to clear plane 2 and set planes 0 and 3, so a fill that merely
        // set bits would fail.
        for (int x = 0; x < 48; ++x) set_pixel(kBase, x, 0, 6);  // a row of another colour
        gfx_fill_rect(&bm, int16_t(c.x0), int16_t(c.y0), int16_t(c.x1), int16_t(c.y1), 11);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 48; ++x) {
                bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                uint8_t before = y == 0 ? 6 : 0;
                ASSERT_EQ(pixel(kBase, x, y), inside ? 11 : before)
                    << "rect " << c.x0 << ".." << c.x1 << " at " << x << "," << y;
            }
        EXPECT_TRUE(at_rest());
    }
}

TEST_F(GfxDraw, EllipseOutlinesAndFills) {
    auto run = [](int from, int to, int y) {
        Points p;
        for (int x = from; x <= to; ++x) p.insert({x, y});
        return p;
    };
    auto join = [](std::vector<Points> parts) {
        Points all;
        for (auto& p : parts) all.insert(p.begin(), p.end());
        return all;
    };
    Points small_outline;
    for (auto [x, y] : {std::pair{0, 2}, {1, 2}, {2, 2}, {3, 1}, {3, 0}})
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) small_outline.insert({10 + sx * x, 10 + sy * y});
    // Here the error term reaches exactly zero at (5, 2), which must not move x.
    Points zero_error;
    for (auto [x, y] : {std::pair{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 4}, {5, 3}, {5, 2}, {6, 1}, {6, 0}})
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) zero_error.insert({100 + sx * x, 100 + sy * y});
    Points vertical;
    for (int y = 3; y <= 17; ++y) vertical.insert({50, y});

    // With ry 0 the result is the centre pixel and not a row, whereas rx 0 gives the full column.
    // The clipped fills lose the part outside: round (1,1) with rx 3 a row would span -2 to 4 and
    // is cut to 0 to 4, and row -1 is gone.
    const struct {
        const char* what;
        int cx, cy, rx, ry, filled;
        Points expect;
    } cases[] = {
        {"ry = 0", 40, 40, 9, 0, 0, {{40, 40}}},
        {"ry = 0 filled", 40, 40, 9, 0, 1, {{40, 40}}},
        {"rx = 0", 50, 10, 0, 7, 0, vertical},
        {"rx 3, ry 2", 10, 10, 3, 2, 0, small_outline},
        {"rx 6, ry 5", 100, 100, 6, 5, 0, zero_error},
        {"rx 3, ry 2 filled", 10, 10, 3, 2, 1,
         join({run(8, 12, 8), run(7, 13, 9), run(7, 13, 10), run(7, 13, 11), run(8, 12, 12)})},
        {"filled, cut at the left edge and the top", 1, 1, 3, 2, 1, join({run(0, 4, 0), run(0, 4, 1),
                                                                            run(0, 4, 2), run(0, 3, 3)})},
        {"filled, cut at the right edge and the bottom", 318, 198, 3, 2, 1,
         join({run(316, 319, 196), run(315, 319, 197), run(315, 319, 198), run(315, 319, 199)})},
    };
    for (const auto& c : cases) {
        fill_display(0);
        gfx_ellipse(&bm, int16_t(c.cx), int16_t(c.cy), int16_t(c.rx), int16_t(c.ry), 7, c.filled);
        EXPECT_EQ(drawn(), c.expect) << c.what;
        EXPECT_TRUE(at_rest()) << c.what;
    }
}

TEST_F(GfxDraw, GlyphsTouchOnlyTheirOwnPixelsAtAnyColumn) {
    for (uint8_t code : {uint8_t('A'), uint8_t(0xE0), uint8_t('g')}) {
        for (int x : {13, 16}) {
            fill_display(0);
            // Glyph pixels without ink must leave this strip showing, so text has no background of
            // its own.
            for (int y = 4; y < 12; ++y)
                for (int i = 0; i < 20; ++i) set_pixel(kBase, 8 + i, y, 6);
            gfx_glyph(&bm, int16_t(x), 4, code, 9);
            for (int r = 0; r < 8; ++r)
                for (int i = 0; i < 20; ++i) {
                    int col = 8 + i - x;
                    bool ink = col >= 0 && col < 8 && glyph_pixel(code, r, col);
                    ASSERT_EQ(pixel(kBase, 8 + i, 4 + r), ink ? 9 : 6)
                        << "code " << int(code) << " at x " << x << ", row " << r << ", column " << 8 + i;
                }
            EXPECT_TRUE(at_rest());
        }
    }
}

TEST_F(GfxDraw, GlyphPastTheRightEdgeWrapsOntoTheNextRow) {
    fill_display(0);
    gfx_glyph(&bm, 317, 0, 0xDB, 3);  // the full block
    Points expect;
    // The glyph covers columns 317 to 324. Unlike plots and lines it is not clipped: the last five
    // columns appear at 0 to 4, one row lower.
    for (int r = 0; r < 8; ++r) {
        for (int x = 317; x < 320; ++x) expect.insert({x, r});
        for (int x = 0; x < 5; ++x) expect.insert({x, r + 1});
    }
    EXPECT_EQ(drawn(), expect);
}

TEST_F(GfxDraw, TextAdvancesEightPixelsACharacter) {
    fill_display(0);
    gfx_text(&bm, 20, 30, "Hi\xB0", 12);
    const uint8_t codes[] = {'H', 'i', 0xB0};
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 8; ++col)
                ASSERT_EQ(pixel(kBase, 20 + 8 * i + col, 30 + r), glyph_pixel(codes[i], r, col) ? 12 : 0)
                    << "character " << i;
    // Column 44 is where a fourth character would start, and every glyph of this font has ink in
    // its first column, so a character too many would light it.
    EXPECT_EQ(pixel(kBase, 44, 30), 0);
    EXPECT_TRUE(at_rest());
}

}  // namespace
