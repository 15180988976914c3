// The ROM BIOS services: video (10h), equipment (11h), disk parameters
// (13h/08h), keyboard (16h), time of day (1Ah), the data area and the 8 x 8
// graphics font behind vector 43h.
#pragma once
#include <cstdint>

#include "pc/types.h"

namespace pc {

class Machine;

class Bios {
public:
    // Where the ROM font lies (vector 43h points here), as on the real machine.
    static constexpr FarPtr kFontAddr{0xF000, 0xFA6E};

    explicit Bios(Machine& m) : m_(m) {}
    // Fills the data area, the interrupt vectors and the ROM font.
    void reset();

    void int10(REGS& r, const HostRefs* refs);
    void int11(REGS& r);
    void int13(REGS& r);
    void int16(REGS& r);
    void int1a(REGS& r);

    // The 8 x 8 font: 256 glyphs of 8 rows, bit 7 = leftmost pixel, in code page 437 order.
    static const uint8_t* font8x8();

private:
    Machine& m_;
};

}  // namespace pc
