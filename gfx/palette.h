// One palette entry as the program keeps its palettes: 6-bit DAC values
// in the order blue, green, red, and a fourth byte that is 0.
#pragma once
#include <cstdint>

struct PaletteEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t zero;
};
static_assert(sizeof(PaletteEntry) == 4);
