/*
 * Draws an exposure on the simulated VGA and reads the video memory back as one colour number per
 * pixel. The palette likewise goes through the card's registers and is read back from them. Both
 * work on global movie data, which must be loaded first.
 */
#include "tools/movie/exposure_picture.h"

#include "gfx/blit.h"
#include "gfx/display.h"
#include "gfx/planes.h"
#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"

namespace movietool {

namespace {

// The player's first page: where it shows an exposure.
const BitMap& page() { return framePages[0]; }

// Segments count 16-byte steps, so a difference of 0x10 is 256 bytes.
uint32_t page_offset() { return uint32_t(page().planes[0].seg - kDisplaySeg) << 4; }

// Nothing over the background: its planes, and plane 3 set throughout so
// that its own colours show.
void show_background(const BitMap& page) {
    // Plane 3 adds 8 to the number: background colour 5 shows as 13.
    for (uint8_t p = 0; p < 3; ++p) gfx_copy_plane(backgroundBuffer + planeOffsets[p], page.planes[0], planeSize, p);
    gfx_set_planes(page.planes[0], planeSize, 0, 0x08);
}

}  // namespace

void load_player_palette(MovieMachine& machine, Colours* colours) {
    gfx_set_palette(workingPalette, 16);
    const pc::Vga& vga = machine.standin.machine.vga;
    for (uint8_t c = 0; c < 16; ++c) {
        auto d = vga.dac(vga.attribute(c) & 0x3F);
        // The DAC spreads its 6 bits over 8, as the monitor shows them.
        (*colours)[c] = {uint8_t(d[0] * 255 / 63), uint8_t(d[1] * 255 / 63), uint8_t(d[2] * 255 / 63)};
    }
}

void show_exposure_picture(MovieMachine& machine, uint16_t index, ShownPicture* out) {
    // An index past the end gives frame 0, which shows the background alone.
    uint16_t frame = index < exposureSheet.count ? exposureSheet.entries[index] : 0;
    FrameRecord& r = frameTable[frame];
    if (frame != 0 && r.method)
        r.method->show(&page(), &r.data, &r.mask, r.method->page);
    else
        show_background(page());

    const pc::Vga& vga = machine.standin.machine.vga;
    uint32_t base = page_offset();
    for (uint32_t off = 0; off < planeSize; ++off) {
        uint8_t b0 = vga.plane_byte(0, base + off), b1 = vga.plane_byte(1, base + off);
        uint8_t b2 = vga.plane_byte(2, base + off), b3 = vga.plane_byte(3, base + off);
        uint8_t* px = &out->pixels[off * 8];
        for (int bit = 0; bit < 8; ++bit) {
            // The leftmost pixel is bit 7. With that bit set in planes 0, 2 and 3 its number is 1
            // + 4 + 8 = 13.
            int s = 7 - bit;
            // Bit 7 is the leftmost pixel.
            px[bit] = uint8_t((b0 >> s & 1) | (b1 >> s & 1) << 1 | (b2 >> s & 1) << 2 | (b3 >> s & 1) << 3);
        }
    }
}

}  // namespace movietool
