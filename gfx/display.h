// The display as a whole: BIOS mode and page, palette, border, the split
// screen and the vertical retrace, and the adapter check made at start-up.
#pragma once
#include <cstdint>

#include "gfx/palette.h"

constexpr uint8_t kModePlanar16 = 0x0D;  // 320 x 200, 16 colours, four planes
constexpr uint8_t kModeLinear256 = 0x13; // 320 x 200, 256 colours (title picture)
constexpr uint8_t kModeText = 0x03;      // 80 x 25 text, at exit

constexpr uint16_t kSplitOff = 1023;     // a line compare the beam never reaches

struct DisplayInfo {
    uint8_t mono;         // 0 = colour display, 1 = monochrome
    uint8_t memoryCode;   // 0 = 64 KB, 1 = 128 KB, 2 = 192 KB, 3 = 256 KB
    uint8_t features;     // feature bits
    uint8_t switches;     // switch settings
    uint8_t displayCode;  // active display combination code; 0xFF when not answered
};
static_assert(sizeof(DisplayInfo) == 5);

void gfx_set_mode(uint8_t mode);
void gfx_show_page(uint8_t page);
void gfx_get_display_info(DisplayInfo* info);
// Loads count (up to 16) entries. Colours 8-15 go to DAC registers 16-23,
// where the planar mode's attribute palette points them.
void gfx_set_palette(const PaletteEntry* entries, int count);
void gfx_set_border(uint8_t colour);
// The scan line (2 x display row) from which the display restarts at
// display address 0; kSplitOff switches the split off.
void gfx_set_split_line(uint16_t line);
void gfx_wait_retrace_start();
void gfx_wait_retrace_end();
