/*
 * Reaches indexed registers in two steps, the index to the port and then the data at the port
 * above, so nothing may select another index in between.
 */
#include "gfx/regs.h"

uint8_t gfx_read_gc(uint8_t index) {
    pc::outp(kGcPort, index);
    return pc::inp(kGcPort + 1);
}

uint16_t gfx_crtc_base() { return pc::peekw(kBiosCrtcBase); }

uint8_t gfx_read_crtc(uint16_t base, uint8_t index) {
    pc::outp(base, index);
    return pc::inp(uint16_t(base + 1));
}

void gfx_write_crtc(uint16_t base, uint8_t index, uint8_t value) {
    pc::outp(base, index);
    pc::outp(uint16_t(base + 1), value);
}
