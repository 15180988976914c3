/*
 * Streams the title file to the screen: 768 palette bytes, then the pixels four at a time. A
 * failed open or short read returns 0 with mode 13h still set and any pixels already drawn left
 * there.
 */
#include <cstdint>
#include <cstring>

#include "gfx/display.h"
#include "pc/pc.h"
#include "shell/startup.h"

int show_title() {
    gfx_set_mode(0x13);
    uint8_t palette[768];
    std::memset(palette, 0, sizeof palette);
    pc::DosFile* f = pc::dos_fopen("stpxt.pic", "rb");
    if (!f) return 0;
    if (pc::dos_fread(palette, 1, 768, f) != 768) {
        pc::dos_fclose(f);
        return 0;
    }
    // BIOS call 10h, function 1012h, loads 256 colour registers starting at 0 from the buffer.
    pc::REGS r{};
    r.x.ax = 0x1012;
    r.x.bx = 0;
    r.x.cx = 256;
    pc::SREGS s{};
    pc::HostRefs refs;
    refs.buf = palette;
    pc::int86x(0x10, &r, &r, &s, &refs);
    uint16_t off = 0;
    // 16000 groups of 4 make the 64000 pixels of 320 x 200; the last byte lands at offset 63999,
    // within one segment.
    for (int i = 0; i < 16000; ++i) {
        uint8_t group[4];
        if (pc::dos_fread(group, 1, 4, f) != 4) {
            pc::dos_fclose(f);
            return 0;
        }
        for (int k = 0; k < 4; ++k) pc::pokeb(pc::FarPtr{0xA000, uint16_t(off + k)}, group[k]);
        off = uint16_t(off + 4);
    }
    pc::dos_fclose(f);
    return 1;
}
