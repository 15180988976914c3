// Flood fill in display memory: a span fill, sixteen pixels at a time,
// through the adapter's colour-compare read mode and write mode 2.
#pragma once
#include <cstdint>

#include "pc/types.h"

struct Window;

// Pending runs the fill can hold; a fill that needs more stops with 0.
constexpr uint16_t kFillPendingCapacity = 4096;
// The limit in force (tests lower it to reach the overflow).
extern uint16_t fillPendingLimit;

// Fills the 4-connected region of (x, y)'s colour on the 320 x 200 surface
// at `surface` with colour, comparing and writing the planes below depth.
// 1 when done (or nothing to fill), 0 when the pending list overflowed.
int flood_fill(pc::FarPtr surface, uint8_t depth, uint8_t colour, int16_t x, int16_t y);
// The same in a window's surface, depth and pen.
int win_flood_fill(Window* window, int16_t x, int16_t y);
// The fill tool at the press, in the colour set in the picture window.
void fill_action(int16_t x, int16_t y);
