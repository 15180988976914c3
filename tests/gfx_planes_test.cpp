// Whole-area plane clears, sets and fills.
#include <gtest/gtest.h>

#include "gfx/planes.h"
#include "support/machine_fixture.h"

namespace {

using GfxPlanes = testsupport::MachineTest;

TEST_F(GfxPlanes, ClearAndSetWriteWholeWordsOfTheMaskedPlanesOnly) {
    // A count is cut down to a multiple of 4: 11 and 9 touch 8 bytes and 3 touches none. With
    // kCountIsProduct the two 16-bit halves are multiplied, so 3 << 16 | 4 means 12 bytes.
    const struct {
        const char* what;
        bool set;
        uint32_t count;
        uint8_t flags;
        uint8_t mask;
        uint16_t touched;  // bytes written from the start
    } cases[] = {
        {"clear, count 4n + 3", false, 11, 0, 0x05, 8},
        {"set, count 4n + 1", true, 9, 0, 0x0A, 8},
        {"set, count below one word", true, 3, 0, 0x0F, 0},
        {"clear, count as a product 3 x 4", false, 3u << 16 | 4, kCountIsProduct, 0x0F, 12},
    };
    for (const auto& c : cases) {
        uint8_t before = c.set ? 0x00 : 0xFF;
        fill_display(before);
        // 0xA200:0x10 is 0x2010 bytes into the planes, the offset read back below.
        pc::FarPtr at{0xA200, 0x10};
        if (c.set)
            gfx_set_planes(at, c.count, c.flags, c.mask);
        else
            gfx_clear_planes(at, c.count, c.flags, c.mask);
        // Sixteen bytes are checked, more than any case touches, so an overrun shows up.
        for (int p = 0; p < 4; ++p)
            for (uint16_t i = 0; i < 16; ++i) {
                bool written = (c.mask >> p & 1) && i < c.touched;
                EXPECT_EQ(m.vga.plane_byte(p, 0x2010 + i), written ? uint8_t(~before) : before)
                    << c.what << ", plane " << p << ", byte " << i;
            }
        EXPECT_EQ(m.vga.plane_byte(0, 0x200F), before) << c.what << ": byte before the address";
        EXPECT_TRUE(at_rest()) << c.what;
    }
}

TEST_F(GfxPlanes, FillPaintsThePaddedSurfaceInThePlanesOfItsDepth) {
    fill_display(0xA5);
    BitMap bm{2, 3, 0, 3, 0, {pc::FarPtr{0xA400, 0}}};
    gfx_fill_bitmap(&bm, 12, 3, 0x0D);  // rows of 12 pixels take 2 bytes: 6 bytes in all
    // Colour 13 is binary 1101, so plane 3 would be filled as well if the depth of 3 did not stop
    // it. The 0xA5 set beforehand differs from both fill values.
    const uint8_t expect[4] = {0xFF, 0x00, 0xFF, 0xA5};  // colour 13 in planes 0-2; plane 3 untouched
    for (int p = 0; p < 4; ++p) {
        for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(m.vga.plane_byte(p, 0x4000 + i), expect[p]) << p << "/" << i;
        EXPECT_EQ(m.vga.plane_byte(p, 0x4006), 0xA5) << "past the surface, plane " << p;
    }
    EXPECT_TRUE(at_rest());
}

}  // namespace
