// The working palette: what the player, the capture screen and the paint
// editor show. Entries 0-7 are the frame colours, 8-15 the background's.
#pragma once
#include <cstdint>

#include "gfx/palette.h"

extern PaletteEntry workingPalette[16];

// The default colours, as at start-up.
void working_palette_init();

// Half 0 (frames) or 1 (background) of the working palette from the shared
// picture header's colour map (8-bit guns become 6-bit values) ...
void palette_from_map(uint16_t half);
// ... and back into the colour map before a picture is written.
void palette_to_map(uint16_t half);
