// Placeholder BIOS: being written.
#include "pc/bios.h"

#include "pc/machine.h"

namespace pc {

void Bios::reset() {}
void Bios::int10(REGS& r, const HostRefs*) {
    if (r.h.ah == 0x00) {
        m_.vga.set_mode(r.h.al & 0x7F);
        char buf[16];
        snprintf(buf, sizeof buf, "mode %02x", r.h.al & 0x7F);
        m_.log.add(buf);
    }
}
void Bios::int11(REGS& r) { r.x.ax = 0; }
void Bios::int13(REGS& r) { r.h.ah = 1; r.x.cflag = 1; }
void Bios::int16(REGS& r) { r.x.ax = 0; }
void Bios::int1a(REGS& r) { r.x.cx = 0; r.x.dx = 0; }
const uint8_t* Bios::font8x8() { static uint8_t f[2048]; return f; }

}  // namespace pc
