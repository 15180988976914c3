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
    // Where the adapter ROM's 8 x 8 font lies: vector 43h points here in
    // the graphics modes.
    static constexpr FarPtr kFontAddr{0xC000, 0x3000};
    // Ticks of the time of day at power-on (the headless machine starts at 09:00).
    static constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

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

    // Seconds since midnight at power-on.
    void set_time_of_day(double seconds) { tod_start_s_ = seconds; }
    uint32_t ticks_now();
    // The count at time t of the machine's clock (also left in the data area).
    uint32_t ticks_at(uint64_t t_us);

private:
    void set_vector(int intno, FarPtr p);
    void put_data_word(uint16_t off, uint16_t v);
    void put_data_byte(uint16_t off, uint8_t v);
    uint8_t data_byte(uint16_t off) const;
    Machine& m_;
    double tod_start_s_ = 9 * 3600.0;
};

}  // namespace pc
