/*
 * Converts up to eight colours between the picture header's colour map and one half of the working
 * palette. Dividing by 4 drops two bits that multiplying cannot restore: 255 becomes 63 and
 * returns as 252.
 */
#include "movie/working_palette.h"

#include <cstring>

#include "iff/picture.h"
#include "shell/geometry.h"
#include "shell/palettes.h"

PaletteEntry workingPalette[16];

void working_palette_init() { std::memcpy(workingPalette, kDefaultWorkingPalette, sizeof workingPalette); }

// The colour map holds red, green, blue at 8 bits a gun; the display's
// registers take 6 bits.
void palette_from_map(uint16_t half) {
    if (half > 1) return;
    const uint8_t* map = pictureHeader.colorMap;
    // With fewer than eight colours in the picture, the rest of the half keeps its old entries.
    for (uint16_t i = 0; i < numColors && i < 8; ++i) {
        PaletteEntry& e = workingPalette[half * 8 + i];
        e.red = uint8_t(map[3 * i] / 4);
        e.green = uint8_t(map[3 * i + 1] / 4);
        e.blue = uint8_t(map[3 * i + 2] / 4);
        e.zero = 0;
    }
}

void palette_to_map(uint16_t half) {
    if (half > 1) return;
    uint8_t* map = pictureHeader.colorMap;
    for (uint16_t i = 0; i < numColors && i < 8; ++i) {
        const PaletteEntry& e = workingPalette[half * 8 + i];
        map[3 * i] = uint8_t(e.red * 4);
        map[3 * i + 1] = uint8_t(e.green * 4);
        map[3 * i + 2] = uint8_t(e.blue * 4);
    }
}
