// Palette, split line, border, page and the adapter check, as the BIOS and
// the adapter see them.
#include <gtest/gtest.h>

#include "gfx/display.h"
#include "pc/bios.h"
#include "support/machine_fixture.h"

namespace {

using GfxDisplay = testsupport::MachineTest;

// Red runs from 1 to 16, green from 20 to 35 and blue from 40 to 55. The ranges do not meet, so
// swapped channels show, and none reaches 63, the value the palette test fills the DAC with.
PaletteEntry entry(int i) { return PaletteEntry{uint8_t(i + 1), uint8_t(i + 20), uint8_t(i + 40), 0}; }

TEST_F(GfxDisplay, PaletteMapsColoursEightToFifteenOntoDacSixteenToTwentyThree) {
    PaletteEntry pal[16];
    for (int i = 0; i < 16; ++i) pal[i] = entry(i);
    for (int reg = 0; reg < 32; ++reg) m.vga.set_dac(uint8_t(reg), 63, 63, 63);

    gfx_set_palette(pal, 8);
    for (int reg = 0; reg < 8; ++reg) {
        auto rgb = m.vga.dac(uint8_t(reg));
        EXPECT_EQ(rgb[0], pal[reg].red) << "DAC " << reg;
        EXPECT_EQ(rgb[1], pal[reg].green);
        EXPECT_EQ(rgb[2], pal[reg].blue);
    }
    for (int reg = 8; reg < 32; ++reg) EXPECT_EQ(m.vga.dac(uint8_t(reg))[0], 63) << "count 8 set DAC " << reg;

    gfx_set_palette(pal, 16);
    for (int k = 8; k < 16; ++k) {
        // Entry 8 lands in DAC 16 and entry 15 in DAC 23; registers 8 to 15 are skipped and must
        // still hold 63 afterwards.
        auto rgb = m.vga.dac(uint8_t(k + 8));
        EXPECT_EQ(rgb[0], pal[k].red) << "entry " << k;
        EXPECT_EQ(rgb[1], pal[k].green);
        EXPECT_EQ(rgb[2], pal[k].blue);
    }
    EXPECT_EQ(m.vga.dac(23)[0], pal[15].red);
    for (int reg = 8; reg < 16; ++reg) EXPECT_EQ(m.vga.dac(uint8_t(reg))[0], 63) << "DAC " << reg;
}

TEST_F(GfxDisplay, SplitLineSpreadsOverThreeRegisters) {
    // The line is a 10-bit number: the low 8 bits go to CRTC register 0x18, bit 8 to bit 4 of
    // register 7 and bit 9 to bit 6 of register 9. 314 is 0x13A, so the compare byte is 0x3A, with
    // bit 8 set and bit 9 clear.
    const struct {
        uint16_t line;
        uint8_t compare;
        bool bit8, bit9;
    } cases[] = {{314, 0x3A, true, false}, {1023, 0xFF, true, true}, {0, 0, false, false},
                 {512, 0, false, true}, {255, 0xFF, false, false}};
    for (const auto& c : cases) {
        gfx_set_split_line(c.line);
        EXPECT_EQ(m.vga.crtc(0x18), c.compare) << c.line;
        EXPECT_EQ((m.vga.crtc(7) & 0x10) != 0, c.bit8) << c.line;
        EXPECT_EQ((m.vga.crtc(9) & 0x40) != 0, c.bit9) << c.line;
        EXPECT_EQ(m.vga.line_compare(), c.line);
    }
}

TEST_F(GfxDisplay, SplitLineKeepsTheOtherBitsOfTheSharedRegisters) {
    uint8_t overflow = m.vga.crtc(7), max_scan = m.vga.crtc(9);
    gfx_set_split_line(314);
    gfx_set_split_line(kSplitOff);
    gfx_set_split_line(0);
    EXPECT_EQ(m.vga.crtc(7), overflow & ~0x10);
    EXPECT_EQ(m.vga.crtc(9), max_scan & ~0x40);
}

TEST_F(GfxDisplay, SplitOffShowsTheSelectedPageWhole) {
    gfx_set_split_line(314);
    gfx_set_split_line(kSplitOff);
    gfx_show_page(2);
    m.vga.set_plane_byte(0, 0x4000 + 199 * 40, 0x80);  // page 2, bottom-left pixel colour 1
    std::array<uint8_t, 320 * 200> shown{};
    m.vga.scan_indices(shown);
    EXPECT_EQ(m.vga.start_address(), 0x4000);
    // scan_indices yields what the attribute controller puts out, so colour 1 is compared through
    // attribute register 1.
    EXPECT_EQ(shown[199 * 320], m.vga.attribute(1));
}

TEST_F(GfxDisplay, BorderGoesToTheOverscanRegister) {
    gfx_set_border(5);
    EXPECT_EQ(m.vga.attribute(0x11), 5);
}

TEST_F(GfxDisplay, RetraceWaitsReturnOnTheRightSideOfTheBeam) {
    gfx_wait_retrace_start();
    EXPECT_TRUE(m.clock.in_retrace());
    gfx_wait_retrace_end();
    EXPECT_FALSE(m.clock.in_retrace());
}

TEST_F(GfxDisplay, InfoOfAVgaWithAllItsMemory) {
    DisplayInfo info{};
    gfx_get_display_info(&info);
    EXPECT_EQ(info.mono, 0);
    EXPECT_EQ(info.memoryCode, 3);
    EXPECT_EQ(info.displayCode, 8);
}

struct GfxSmallEga : testsupport::MachineTest {
    // Static, because the base class needs the configuration before this object is constructed.
    static pc::Config config() {
        pc::Config c = testsupport::headless_config();
        c.adapter = pc::Adapter::Ega;
        c.vram_kb = 128;
        return c;
    }
    GfxSmallEga() : MachineTest(config()) {}
};

TEST_F(GfxSmallEga, InfoWithoutTheCombinationServiceAnswers0xFF) {
    DisplayInfo info{};
    gfx_get_display_info(&info);
    EXPECT_EQ(info.memoryCode, 1);
    // An adapter that cannot answer gets 0xFF here, while the memory code is still filled in.
    EXPECT_EQ(info.displayCode, 0xFF);
}

}  // namespace
