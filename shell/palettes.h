// The palettes start-up and exit load.
#pragma once
#include "gfx/palette.h"

// Sixteen entries, all black: loaded before every change of screen.
extern const PaletteEntry kBlackPalette[16];

// What the working palette holds at start: 0-7 the frame colours, 8-15
// the background colours.
extern const PaletteEntry kDefaultWorkingPalette[16];
