/*
 * Answers the PC BIOS interrupts for an emulated machine: video, equipment, diskette, keyboard and
 * time of day. Each service takes its request in a REGS block, passes it to the machine's adapter,
 * keyboard or clock, and puts the answer back in the same registers. State that programs may also
 * read directly is mirrored in the BIOS data area of emulated memory, which reset fills in. Video
 * functions that are not handled leave the registers as they came, while unhandled diskette
 * functions fail with carry set.
 */
#include "pc/bios.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "pc/font8x8.h"
#include "pc/machine.h"

namespace pc {

namespace {
// Linear address of segment 40h; the offsets given to the data helpers count from here.
constexpr uint32_t kDataArea = 0x400;
}

void Bios::set_vector(int intno, FarPtr p) {
    // A vector is four bytes, offset before segment and low byte first, so vector 0x43 sits at
    // 0x10C.
    uint8_t* v = m_.ram() + intno * 4;
    v[0] = uint8_t(p.off);
    v[1] = uint8_t(p.off >> 8);
    v[2] = uint8_t(p.seg);
    v[3] = uint8_t(p.seg >> 8);
}

void Bios::put_data_word(uint16_t off, uint16_t v) {
    // Stored byte by byte, which gives the PC's low-byte-first order on any host.
    m_.ram()[kDataArea + off] = uint8_t(v);
    m_.ram()[kDataArea + off + 1] = uint8_t(v >> 8);
}

void Bios::put_data_byte(uint16_t off, uint8_t v) { m_.ram()[kDataArea + off] = v; }
uint8_t Bios::data_byte(uint16_t off) const { return m_.ram()[kDataArea + off]; }

void Bios::reset() {
    // A headless machine does not read the host's time, so its tick count does not depend on when
    // it is run.
    if (!m_.config().headless) {
        std::time_t t = std::time(nullptr);
        std::tm lt{};
        localtime_r(&t, &lt);
        tod_start_s_ = lt.tm_hour * 3600.0 + lt.tm_min * 60.0 + lt.tm_sec;
    }
    // The ROM's font, where the adapter keeps it.
    std::memcpy(m_.ram() + kFontAddr.linear(), font8x8(), 2048);
    set_vector(0x43, kFontAddr);
    REGS r{};
    // The equipment word is taken from the service itself, so memory and interrupt 11h agree.
    int11(r);
    put_data_word(0x10, r.x.ax);
    put_data_word(0x13, 640);  // KB of conventional memory
    // The power-on display is text mode 3: 80 columns, page 0, CRTC at port 3D4h, last row 24,
    // characters 16 lines high.
    put_data_byte(0x49, 0x03);
    put_data_word(0x4A, 80);
    put_data_byte(0x62, 0);
    put_data_word(0x63, 0x3D4);
    put_data_byte(0x84, 24);
    put_data_word(0x85, 16);
}

uint32_t Bios::ticks_now() { return ticks_at(m_.clock.now_us()); }

uint32_t Bios::ticks_at(uint64_t t_us) {
    double s = tod_start_s_ + double(t_us) / 1e6;
    // The count starts again at midnight: 0x1800B0 is the number of ticks in a day.
    uint32_t ticks = uint32_t(s * kTicksPerSecond) % 0x1800B0;
    // Every reading also refreshes the counter at 0x46C, low byte first. Between readings this
    // code does not advance it.
    for (int i = 0; i < 4; ++i) m_.ram()[kDataArea + 0x6C + i] = uint8_t(ticks >> (8 * i));
    return ticks;
}

// Pointers that a real call passes in ES:DX arrive through refs; a table function without its
// pointer does nothing. The DAC functions also need a VGA.
void Bios::int10(REGS& r, const HostRefs* refs) {
    Vga& vga = m_.vga;
    const bool vga_card = m_.config().adapter == Adapter::Vga;
    switch (r.h.ah) {
        case 0x00: {
            // Bit 7 is a request to keep display memory, not part of the mode number: 0x8D selects
            // mode 0x0D.
            uint8_t mode = r.h.al & 0x7F;
            vga.set_mode(mode);
            put_data_byte(0x49, mode);
            put_data_word(0x4A, mode == 0x0D ? 40 : mode == 0x13 ? 40 : 80);
            put_data_byte(0x62, 0);
            put_data_word(0x63, 0x3D4);
            put_data_byte(0x84, mode == 0x03 ? 24 : 24);
            put_data_word(0x85, mode == 0x03 ? 16 : 8);
            set_vector(0x43, kFontAddr);
            char line[16];
            snprintf(line, sizeof line, "mode %02x", mode);
            m_.log.add(line);
            break;
        }
        case 0x05: {  // select active display page
            uint8_t page = r.h.al & 7;
            // Mode 0x0D needs 320 x 200 / 8 = 8000 bytes a plane, so its pages are 0x2000 apart
            // and page 1 starts there.
            uint16_t page_size = vga.mode() == 0x0D ? 0x2000 : 0x1000;
            vga.set_start_address(uint16_t(page * page_size));
            put_data_byte(0x62, page);
            break;
        }
        case 0x0F:
            r.h.al = data_byte(0x49);
            r.h.ah = uint8_t(data_byte(0x4A));
            r.h.bh = data_byte(0x62);
            break;
        case 0x10:
            switch (r.h.al) {
                case 0x00: vga.set_attribute(r.h.bl & 0x0F, r.h.bh); break;
                case 0x01: vga.set_overscan(r.h.bh); break;
                case 0x02:
                    if (refs && refs->buf) {
                        // Seventeen bytes: the sixteen palette registers, then the overscan
                        // colour.
                        const uint8_t* t = static_cast<const uint8_t*>(refs->buf);
                        for (int i = 0; i < 16; ++i) vga.set_attribute(uint8_t(i), t[i]);
                        vga.set_overscan(t[16]);
                    }
                    break;
                case 0x07: r.h.bh = vga.attribute(r.h.bl); break;
                // Attribute register 0x11 is the overscan colour.
                case 0x08: r.h.bh = vga.attribute(0x11); break;
                case 0x10:
                    if (vga_card) vga.set_dac(uint8_t(r.x.bx), r.h.dh, r.h.ch, r.h.cl);
                    break;
                case 0x12:
                    if (vga_card && refs && refs->buf) {
                        const uint8_t* t = static_cast<const uint8_t*>(refs->buf);
                        // BX is the first entry and CX the count, three bytes each in the order
                        // red, green, blue. The cast wraps the index past 255 to 0.
                        for (unsigned i = 0; i < r.x.cx; ++i)
                            vga.set_dac(uint8_t(r.x.bx + i), t[3 * i], t[3 * i + 1], t[3 * i + 2]);
                    }
                    break;
                case 0x15:
                    if (vga_card) {
                        auto c = vga.dac(uint8_t(r.x.bx));
                        r.h.dh = c[0];
                        r.h.ch = c[1];
                        r.h.cl = c[2];
                    }
                    break;
                case 0x17:
                    if (vga_card && refs && refs->out) {
                        // The caller's buffer must hold 3 * CX bytes, 48 for sixteen entries.
                        uint8_t* t = static_cast<uint8_t*>(refs->out);
                        for (unsigned i = 0; i < r.x.cx; ++i) {
                            auto c = vga.dac(uint8_t(r.x.bx + i));
                            std::memcpy(t + 3 * i, c.data(), 3);
                        }
                    }
                    break;
                default: break;
            }
            break;
        case 0x12:
            if (r.h.bl == 0x10) {  // EGA information
                unsigned kb = m_.config().vram_kb;
                r.h.bh = 0;                                 // colour display
                // Memory is reported in 64 KB steps less one: 128 KB gives 1, and 256 KB or more
                // gives 3.
                r.h.bl = uint8_t(kb >= 256 ? 3 : kb >= 192 ? 2 : kb >= 128 ? 1 : 0);
                r.h.ch = 0;                                 // feature bits
                r.h.cl = 0x09;                              // switches: enhanced colour display
            }
            break;
        case 0x1A:
            // Only the VGA BIOS knows the display combination service.
            if (vga_card && r.h.al == 0x00) {
                // AL = 1Ah tells the caller that the service exists. On another adapter the
                // registers stay untouched, which is how programs tell the two apart.
                r.h.al = 0x1A;
                r.h.bl = 0x08;  // VGA with analog colour display
                r.h.bh = 0x00;
            }
            break;
        default: break;
    }
}

void Bios::int11(REGS& r) {
    const Config& c = m_.config();
    int floppies = (c.drives.count('A') ? 1 : 0) + (c.drives.count('B') ? 1 : 0);
    // The word holds a count, not letters, so a lone drive B has to be counted as two for B to be
    // included.
    if (c.drives.count('B') && !c.drives.count('A')) floppies = 2;
    uint16_t w = 0x0020 | 0x0002;  // 80 x 25 colour at power-on, maths coprocessor
    // Bit 0 says there are diskette drives and bits 6-7 hold their number less one: two drives
    // give 0x63, none gives 0x22.
    if (floppies) w |= uint16_t(1 | (floppies - 1) << 6);
    r.x.ax = w;
}

void Bios::int13(REGS& r) {
    // Only the drive parameters can be asked for; any other function returns error 1 with carry
    // set.
    if (r.h.ah != 0x08) {
        r.h.ah = 0x01;
        r.x.cflag = 1;
        return;
    }
    uint8_t drive = r.h.dl;
    const Config& c = m_.config();
    // Drives 0 and 1 are A and B. Hard disk numbers, from 80h up, fail here as not present.
    bool present = drive < 2 && c.drives.count(char('A' + drive));
    if (!present) {
        r.h.ah = 0x07;
        r.x.cflag = 1;
        return;
    }
    REGS eq{};
    int11(eq);
    r.h.ah = 0;
    r.x.cflag = 0;
    r.h.bl = 0x04;      // 1.44 MB drive
    r.h.ch = 79;        // last cylinder
    r.h.cl = 18;        // sectors per track
    r.h.dh = 1;         // last head
    // The drive count is decoded from the equipment word, so both services agree: 0x63 gives 2.
    r.h.dl = uint8_t((eq.x.ax & 1) ? ((eq.x.ax >> 6) & 3) + 1 : 0);
}

void Bios::int16(REGS& r) {
    Keyboard& kb = m_.keyboard;
    switch (r.h.ah) {
        case 0x00:
        case 0x10:
            // Pending interrupts run first, as they may bring the key; the second test then avoids
            // idling with a key already waiting.
            while (!kb.has_key()) {
                m_.interrupt_window();
                if (kb.has_key()) break;
                m_.idle();
            }
            r.x.ax = kb.pop();
            break;
        case 0x01:
        case 0x11:
            m_.interrupt_window();
            if (kb.has_key()) {
                // The key stays in the queue, and a later read returns it again and removes it.
                r.x.ax = kb.peek();
                r.x.flags &= uint16_t(~0x40);
            } else {
                r.x.flags |= 0x40;  // zero flag: no key
            }
            break;
        case 0x02:
            r.h.al = 0;
            break;
        default: break;
    }
}

void Bios::int1a(REGS& r) {
    if (r.h.ah == 0x00) {
        // Reading the clock in a loop is waiting: let time move on.
        m_.clock.spin(1000);
        m_.interrupt_window();
        uint64_t now = m_.clock.now_us();
        uint32_t t = ticks_at(now);
        // No other count can be read before the next tick: on the real
        // clock the host sleeps until just before it.
        double s = tod_start_s_ + double(now) / 1e6;
        // Works out when the count next changes: at 100.25 ticks that is 101, leaving three
        // quarters of a tick to doze. The wait is rounded up to whole microseconds.
        double next_s = (std::floor(s * kTicksPerSecond) + 1) / kTicksPerSecond;
        m_.clock.doze(now, now + uint64_t(std::ceil((next_s - s) * 1e6)));
        // The count returned is the one taken before the doze, high word in CX and low word in DX.
        // AL, the midnight flag, is reported as 0.
        r.x.cx = uint16_t(t >> 16);
        r.x.dx = uint16_t(t);
        r.h.al = 0;
    }
}

const uint8_t* Bios::font8x8() { return kFont8x8; }

}  // namespace pc
