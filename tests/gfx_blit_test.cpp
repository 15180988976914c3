// Rectangle blits at every alignment, plane transfers to and from plane
// buffers, the colour-0 mask and the keyed composite.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gfx/blit.h"
#include "support/machine_fixture.h"

namespace {

// Offsets into a plane, as the vga calls take them. Segment 0xA400 starts 0x4000 bytes past
// 0xA000, so kPage2 and the page2 bitmap below name the same bytes; 0xA600 and 0xA800 pair up with
// kPage3 and kPage4.
constexpr uint16_t kPage2 = 0x4000, kPage3 = 0x6000, kPage4 = 0x8000;

// Both bitmaps are 3 planes deep although a page holds 4, so a blit has to leave plane 3 alone.
// The tests scramble the pages, take snapshots, blit, and work out the expected pixels from the
// snapshots and not from live display memory.
struct GfxBlit : testsupport::MachineTest {
    BitMap page2{40, 200, 0, 3, 0, {pc::FarPtr{0xA400, 0}}};
    BitMap page3{40, 200, 0, 3, 0, {pc::FarPtr{0xA600, 0}}};

    // Deterministic noise in all four planes of a page.
    void scramble(uint16_t base, uint32_t seed) {
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < 8000; ++i) {
                // Unsigned arithmetic wraps, which this generator relies on. The byte comes from
                // bits 16 to 23 because the low bits of such a sequence repeat after a short run.
                seed = seed * 1103515245u + 12345u;
                m.vga.set_plane_byte(p, base + i, uint8_t(seed >> 16));
            }
    }
    std::vector<uint8_t> snapshot(uint16_t base) const {
        std::vector<uint8_t> v;
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < 8000; ++i) v.push_back(m.vga.plane_byte(p, base + i));
        return v;
    }
    // The leftmost pixel of a byte is its 0x80 bit, and plane p supplies bit p of the colour. For
    // x 10, y 5 this tests bit 0x20 of byte 5 * 40 + 1 = 201 in each plane.
    uint8_t pixel_of(const std::vector<uint8_t>& snap, int x, int y) const {
        uint8_t c = 0;
        for (int p = 0; p < 4; ++p)
            if (snap[p * 8000 + y * 40 + x / 8] & (0x80 >> (x % 8))) c = uint8_t(c | 1 << p);
        return c;
    }
};

TEST_F(GfxBlit, CopiesAndInvertsExactlyTheRectangleAtAnyAlignment) {
    // In "shift left by 7" the source starts at the last bit of a byte and lands on the first bit
    // of one, and its 49 pixels end one pixel into the seventh byte. The last case ends exactly at
    // column 319 and row 199.
    const struct {
        const char* what;
        int sx, sy, dx, dy, w, h;
        uint8_t minterm;
    } cases[] = {
        {"aligned, whole rows", 0, 0, 0, 0, 320, 200, kMintermCopy},
        {"one pixel at x 7", 7, 3, 7, 3, 1, 5, kMintermCopy},
        {"width 9, x 0 to x 4", 0, 0, 4, 0, 9, 2, kMintermCopy},
        {"shift right", 3, 5, 10, 7, 20, 4, kMintermCopy},
        {"shift left", 10, 7, 3, 5, 20, 4, kMintermCopy},
        {"shift left by 7, ragged ends", 15, 0, 0, 1, 49, 3, kMintermCopy},
        {"inside one byte", 2, 2, 5, 9, 3, 3, kMintermInvert},
        {"inverted, shifted", 1, 0, 300, 190, 20, 10, kMintermInvert},
    };
    for (const auto& c : cases) {
        scramble(kPage2, 1);
        scramble(kPage3, 2);
        auto src = snapshot(kPage2), before = snapshot(kPage3);
        int planes = gfx_blit(&page2, int16_t(c.sx), int16_t(c.sy), &page3, int16_t(c.dx), int16_t(c.dy),
                              int16_t(c.w), int16_t(c.h), c.minterm, kBlitAllPlanes);
        EXPECT_EQ(planes, 3) << c.what;
        auto after = snapshot(kPage3);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                bool inside = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
                uint8_t old = pixel_of(before, x, y);
                uint8_t want = old;
                if (inside) {
                    // Maps a destination pixel back to its source: in the "shift right" case (10,
                    // 7) reads (3, 5). The mask drops plane 3, which the blit does not carry.
                    uint8_t s = pixel_of(src, x - c.dx + c.sx, y - c.dy + c.sy) & 7;
                    // Plane 3 keeps its old bit. 7 - s flips the three lower bits, so colour 5
                    // becomes 2.
                    want = uint8_t((old & 8) | (c.minterm == kMintermInvert ? 7 - s : s));
                }
                ASSERT_EQ(pixel_of(after, x, y), want) << c.what << " at " << x << "," << y;
            }
        EXPECT_TRUE(at_rest()) << c.what;
    }
}

TEST_F(GfxBlit, OtherMintermsAndEmptyRectanglesChangeNothing) {
    scramble(kPage2, 3);
    scramble(kPage3, 4);
    auto before = snapshot(kPage3);
    // A minterm that is neither copy nor invert reports 0 planes. The two empty rectangles below
    // still report 3, so the result does not tell whether a pixel moved.
    EXPECT_EQ(gfx_blit(&page2, 0, 0, &page3, 0, 0, 320, 200, 0x50, kBlitAllPlanes), 0);
    EXPECT_EQ(gfx_blit(&page2, 3, 0, &page3, 5, 0, 0, 10, kMintermInvert, kBlitAllPlanes), 3);
    EXPECT_EQ(gfx_blit(&page2, 3, 0, &page3, 5, 0, 10, 0, kMintermCopy, kBlitAllPlanes), 3);
    EXPECT_EQ(snapshot(kPage3), before);
    EXPECT_TRUE(at_rest());
}

// The mask gives a number of planes, not a choice of them. 0x06 has two bits set, and the planes
// copied are 0 and 1, not 1 and 2; 0xF8 has no bit among the low three and copies nothing.
TEST_F(GfxBlit, PlaneMaskCountsPlanesFromZero) {
    const struct {
        uint8_t mask;
        int planes;
    } cases[] = {{kBlitPlaneZero, 1}, {0xFF, 3}, {0x3F, 3}, {0x06, 2}, {0xF8, 0}};
    for (const auto& c : cases) {
        scramble(kPage2, 5);
        scramble(kPage3, 6);
        auto src = snapshot(kPage2), before = snapshot(kPage3);
        EXPECT_EQ(gfx_blit(&page2, 0, 0, &page3, 0, 0, 320, 200, kMintermCopy, c.mask), c.planes);
        auto after = snapshot(kPage3);
        for (int p = 0; p < 4; ++p) {
            bool copied = p < c.planes;
            for (int i = 0; i < 8000; ++i)
                ASSERT_EQ(after[p * 8000 + i], copied ? src[p * 8000 + i] : before[p * 8000 + i])
                    << "mask " << int(c.mask) << ", plane " << p;
        }
        EXPECT_TRUE(at_rest());
    }
}

TEST_F(GfxBlit, WithinOneSurfaceOverlappingRowsAreReadBeforeTheyAreWritten) {
    // Source rows are 10 to 29. Moving down to row 12, a copy from the top would overwrite row 12
    // before reading it for row 14; moving up to row 8, a copy from the bottom would spoil row 27
    // before it is read for row 25. So no single row order, copying in place, serves both.
    for (int dy : {12, 8}) {
        scramble(kPage2, 7);
        auto before = snapshot(kPage2);
        gfx_blit(&page2, 4, 10, &page2, 4, int16_t(dy), 100, 20, kMintermCopy, kBlitAllPlanes);
        auto after = snapshot(kPage2);
        for (int y = 0; y < 20; ++y)
            for (int x = 4; x < 104; ++x)
                ASSERT_EQ(pixel_of(after, x, dy + y) & 7, pixel_of(before, x, 10 + y) & 7)
                    << "to row " << dy << ": " << x << "," << y;
    }
}

TEST_F(GfxBlit, InvertingTwiceInPlaceRestoresThePicture) {
    scramble(kPage2, 8);
    auto before = snapshot(kPage2);
    gfx_blit(&page2, 13, 20, &page2, 13, 20, 60, 1, kMintermInvert, kBlitPlaneZero);
    // Without this check a blit that did nothing would pass the test.
    EXPECT_NE(snapshot(kPage2), before);
    gfx_blit(&page2, 13, 20, &page2, 13, 20, 60, 1, kMintermInvert, kBlitPlaneZero);
    EXPECT_EQ(snapshot(kPage2), before);
}

using GfxTransfer = GfxBlit;

TEST_F(GfxTransfer, CopyPlaneMovesWholeRowsOfOnePlane) {
    // n is rounded down to whole 40-byte rows: 85 moves 80 bytes and 39 moves none.
    const struct {
        uint16_t n, moved;
    } cases[] = {{8000, 8000}, {39, 0}, {85, 80}};
    for (const auto& c : cases) {
        fill_display(0xEE);
        std::vector<uint8_t> buf(8000);
        for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint8_t(i * 7);
        gfx_copy_plane(buf.data(), pc::FarPtr{0xA400, 0}, c.n, 2);
        for (int p = 0; p < 4; ++p)
            for (uint16_t i = 0; i < 8000; ++i)
                ASSERT_EQ(m.vga.plane_byte(p, kPage2 + i), p == 2 && i < c.moved ? buf[i] : 0xEE)
                    << "n " << c.n << ", plane " << p << ", byte " << i;
        EXPECT_TRUE(at_rest());
    }
}

TEST_F(GfxTransfer, CopyPlaneReadsTheChosenPlane) {
    scramble(kPage2, 9);
    auto src = snapshot(kPage2);
    std::vector<uint8_t> buf(8000, 0);
    gfx_copy_plane(pc::FarPtr{0xA400, 0}, buf.data(), 8000, 1);
    EXPECT_TRUE(std::equal(buf.begin(), buf.end(), src.begin() + 8000));
    gfx_copy_plane(pc::FarPtr{0xA400, 0}, pc::FarPtr{0xA600, 0}, 8000, 3);
    auto out = snapshot(kPage3);
    EXPECT_TRUE(std::equal(out.begin() + 24000, out.end(), src.begin() + 24000));
    EXPECT_TRUE(at_rest());
}

// A frame store in ordinary memory: three planes, then the colour-0 mask.
struct StoredFrame {
    std::vector<uint8_t> data = std::vector<uint8_t>(32000, 0x55);
    uint8_t* plane(int i) { return data.data() + 8000 * i; }
    uint8_t* mask() { return data.data() + 24000; }
};

TEST_F(GfxTransfer, StoredFrameShowsTheBackgroundThroughItsColourZero) {
    const struct {
        const char* what;
        bool blank;  // every pixel colour 0
    } cases[] = {{"mixed frame", false}, {"blank frame", true}};
    for (const auto& c : cases) {
        fill_display(0);
        if (!c.blank) scramble(kPage2, 10);
        for (int i = 0; i < 8000; ++i) m.vga.set_plane_byte(3, kPage2 + i, 0xFF);  // not part of the frame
        if (!c.blank) set_pixel(kPage2, 5, 5, 5 | 8);
        auto frame = snapshot(kPage2);

        StoredFrame f;
        // The mask starts with every pixel marked as colour 0, and the three stores share it. It
        // has to end up marking just the pixels that are 0 in all three planes, so it is not
        // complete until the last store.
        std::fill(f.mask(), f.mask() + 8000, 0xFF);
        for (int i = 0; i < 3; ++i) gfx_store_plane(pc::FarPtr{0xA400, 0}, f.plane(i), f.mask(), 8000, uint8_t(i));
        EXPECT_TRUE(at_rest()) << c.what;

        std::vector<uint8_t> background(24000);
        for (size_t i = 0; i < background.size(); ++i) background[i] = uint8_t(i * 13 + 1);
        for (int i = 0; i < 3; ++i)
            gfx_show_plane_keyed(f.plane(i), pc::FarPtr{0xA600, 0}, f.mask(), 8000, uint8_t(i), background.data());
        EXPECT_TRUE(at_rest()) << c.what;
        // The mask goes into plane 3, which adds 8 to the colour wherever the background shows.
        gfx_copy_plane(f.mask(), pc::FarPtr{0xA600, 0}, 8000, 3);

        auto shown = snapshot(kPage3);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                uint8_t colour = pixel_of(frame, x, y) & 7;
                uint8_t bg = 0;
                for (int p = 0; p < 3; ++p)
                    if (background[p * 8000 + y * 40 + x / 8] & (0x80 >> (x % 8))) bg = uint8_t(bg | 1 << p);
                ASSERT_EQ(pixel_of(shown, x, y), colour ? colour : 8 | bg) << c.what << " at " << x << "," << y;
            }
        if (c.blank) {
            EXPECT_TRUE(std::all_of(f.mask(), f.mask() + 8000, [](uint8_t b) { return b == 0xFF; }));
        } else {
            EXPECT_EQ(pixel_of(shown, 5, 5), 5) << "colour 5 over the background";
        }
    }
}

TEST_F(GfxTransfer, KeyCompositeLetsTheBackShowThroughTheKeyColour) {
    const struct {
        uint8_t key;
        int16_t planes, width, rows;
    } cases[] = {{0, 3, 320, 200}, {5, 3, 320, 37}, {1, 1, 320, 200}};
    for (const auto& c : cases) {
        fill_display(0);
        scramble(kPage2, 11);  // back
        scramble(kPage3, 12);  // front
        // x % 37 stays below 37, so the planted key pixels fall inside the area of the 37-row case
        // too.
        for (int x = 0; x < 320; x += 3) set_pixel(kPage3, x, x % 37, c.key);  // plenty of key pixels
        auto back = snapshot(kPage2), front = snapshot(kPage3);
        std::vector<uint8_t> scratch(8000, 0x99);
        gfx_key_composite(pc::FarPtr{0xA400, 0}, pc::FarPtr{0xA600, 0}, pc::FarPtr{0xA800, 0}, c.key, c.planes,
                          c.width, c.rows, scratch.data());
        EXPECT_TRUE(at_rest()) << "key " << int(c.key);
        // 3 planes give 7 and 1 plane gives 1. With key 1 and one plane, a front pixel of colour 3
        // also counts as key, because 3 & 1 is 1.
        uint8_t used = uint8_t((1 << c.planes) - 1);
        auto out = snapshot(kPage4);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                uint8_t want = 0;
                if (y < c.rows) {
                    uint8_t f = pixel_of(front, x, y) & used;
                    want = f == c.key ? pixel_of(back, x, y) & used : f;
                }
                ASSERT_EQ(pixel_of(out, x, y), want) << "key " << int(c.key) << " at " << x << "," << y;
            }
    }
}

}  // namespace
