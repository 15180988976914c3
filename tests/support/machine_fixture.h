// A headless PC bound for the length of one test, in the program's
// planar mode, with helpers to look at display memory and the registers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "pc/machine.h"
#include "pc/pc.h"

namespace testsupport {

inline pc::Config headless_config() {
    pc::Config c;
    c.headless = true;
    return c;
}

class MachineTest : public ::testing::Test {
protected:
    explicit MachineTest(const pc::Config& config = headless_config()) : m(config) {}

    void SetUp() override {
        pc::bind(&m);
        set_mode(0x0D);
    }
    void TearDown() override { pc::bind(nullptr); }

    static void set_mode(uint8_t mode) {
        pc::REGS r{};
        r.h.ah = 0x00;
        r.h.al = mode;
        pc::int86(0x10, &r, &r);
    }

    // Colour of pixel (x, y) of a surface at display offset base, 40 bytes a row.
    uint8_t pixel(uint16_t base, int x, int y) const {
        uint32_t off = base + uint32_t(y) * 40 + uint32_t(x) / 8;
        uint8_t bit = uint8_t(0x80 >> (x % 8));
        uint8_t c = 0;
        for (int p = 0; p < 4; ++p)
            if (m.vga.plane_byte(p, off) & bit) c = uint8_t(c | 1 << p);
        return c;
    }
    void set_pixel(uint16_t base, int x, int y, uint8_t colour) {
        uint32_t off = base + uint32_t(y) * 40 + uint32_t(x) / 8;
        uint8_t bit = uint8_t(0x80 >> (x % 8));
        for (int p = 0; p < 4; ++p) {
            uint8_t b = m.vga.plane_byte(p, off);
            m.vga.set_plane_byte(p, off, (colour >> p) & 1 ? uint8_t(b | bit) : uint8_t(b & ~bit));
        }
    }
    // Every plane of display memory set to one byte value.
    void fill_display(uint8_t v) {
        for (int p = 0; p < 4; ++p)
            for (uint32_t off = 0; off < 0x10000; ++off) m.vga.set_plane_byte(p, off, v);
    }

    // The state every drawing routine leaves the adapter in.
    ::testing::AssertionResult at_rest() const {
        uint8_t mask = m.vga.seq(2), read_map = m.vga.gc(4), mode = m.vga.gc(5);
        if (mask == 0x0F && read_map == 0 && mode == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "map mask " << int(mask) << ", read map " << int(read_map)
                                             << ", mode " << int(mode);
    }

    pc::Machine m;
};

}  // namespace testsupport
