/*
 * Talks to the display adapter by two routes. Mode, page, palette, border and the adapter query go
 * through BIOS interrupt 0x10, where video_service passes one register block in and gets the
 * results back in the same block. The split line and the retrace waits use the ports directly and
 * busy-wait on the status port.
 */
#include "gfx/display.h"

#include "gfx/regs.h"

namespace {

void video_service(pc::REGS& r) { pc::int86(0x10, &r, &r); }

void video_service(uint8_t ah, uint8_t al) {
    pc::REGS r{};
    r.h.ah = ah;
    r.h.al = al;
    video_service(r);
}

void set_dac(uint8_t reg, const PaletteEntry& e) {
    pc::REGS r{};
    r.x.ax = 0x1010;
    r.x.bx = reg;
    r.h.dh = e.red;
    r.h.ch = e.green;
    r.h.cl = e.blue;
    video_service(r);
}

bool in_retrace(uint16_t status) { return (pc::inp(status) & kRetraceBit) != 0; }

}  // namespace

void gfx_set_mode(uint8_t mode) { video_service(0x00, mode); }

void gfx_show_page(uint8_t page) { video_service(0x05, page); }

void gfx_get_display_info(DisplayInfo* info) {
    pc::REGS r{};
    r.h.ah = 0x12;
    r.h.bl = 0x10;
    video_service(r);
    info->mono = r.h.bh;
    info->memoryCode = r.h.bl;
    info->features = r.h.ch;
    info->switches = r.h.cl;

    // Cleared because the block still holds the first call's results.
    r = pc::REGS{};
    r.x.ax = 0x1A00;
    video_service(r);
    // The BIOS echoes 0x1A in al when it knows this function; without the echo, bl holds no code.
    info->displayCode = r.h.al == 0x1A ? r.h.bl : 0xFF;
}

void gfx_set_palette(const PaletteEntry* entries, int count) {
    for (int k = (count < 8 ? count : 8) - 1; k >= 0; --k) set_dac(uint8_t(k), entries[k]);
    // A count of 10 loads registers 7 to 0 above, then 17 and 16 here; a count of 8 or less skips
    // this loop.
    for (int k = count - 1; k >= 8; --k) set_dac(uint8_t(k + 8), entries[k]);
}

void gfx_set_border(uint8_t colour) {
    pc::REGS r{};
    r.x.ax = 0x1001;
    r.h.bh = colour;
    video_service(r);
}

void gfx_set_split_line(uint16_t line) {
    uint16_t base = gfx_crtc_base();
    // The status port follows the CRTC base: 0x3D4 + 6 = 0x3DA.
    uint16_t status = uint16_t(base + 6);
    // Change the registers only at the start of a retrace, so the beam never
    // sees half of the new split.
    while (in_retrace(status)) {
    }
    while (!in_retrace(status)) {
    }
    gfx_write_crtc(base, kCrtcLineCompare, uint8_t(line));
    uint8_t overflow = gfx_read_crtc(base, kCrtcOverflow);
    overflow = uint8_t((overflow & ~0x10) | ((line >> 8) & 1) << 4);
    gfx_write_crtc(base, kCrtcOverflow, overflow);
    uint8_t max_scan = gfx_read_crtc(base, kCrtcMaxScanLine);
    max_scan = uint8_t((max_scan & ~0x40) | ((line >> 9) & 1) << 6);
    gfx_write_crtc(base, kCrtcMaxScanLine, max_scan);
}

void gfx_wait_retrace_start() {
    while (!in_retrace(kStatusPort)) {
    }
}

void gfx_wait_retrace_end() {
    // Outside a retrace this first waits for the next one, so the return always marks the end of a
    // retrace.
    while (!in_retrace(kStatusPort)) {
    }
    while (in_retrace(kStatusPort)) {
    }
}
