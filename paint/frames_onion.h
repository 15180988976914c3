// Line-test mode's pictures: the current frame's colour-1 lines in plane 0
// of the picture window, the two frames before it (or the background) as
// onion skins in planes 1 and 2, and the store that puts only the lines back.
#pragma once
#include <cstdint>

#include "gfx/bitmap.h"
#include "gfx/palette.h"

// Display entries 8-15 of line-test mode, indexed by plane 0 + 2 x plane 1
// + 4 x plane 2: paper, lines, first skin, second skin (or background).
extern const PaletteEntry kOnionGrey[8];
extern const PaletteEntry kOnionColour[8];
constexpr int kOnionBackgroundEntry = 4;  // the background's skin keeps its colour on the grey table

// Plane `plane` of the picture window = the pixels of colour 1 in a
// full-screen display surface.
void plane_from_colour1(const BitMap* source, uint8_t plane);

// The clip library's page as line-test mode shows it: its colour-1 pixels
// as lines on white paper, without onion skins.
void library_line_test_view();
