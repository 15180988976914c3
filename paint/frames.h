// Moving pictures between the movie and the picture window: the frame of
// an exposure-sheet entry shown and stored, new frames, stepping between
// frames, the frame/background switch and line-test mode.
#pragma once
#include <cstdint>

#include "gfx/palette.h"

// The entry's frame into the picture window (onion skins in line-test mode).
void frame_show(uint16_t entry);
// The picture window into the entry's frame; the colours go to the
// working palette's frame half.
void frame_store(uint16_t entry);
// A blank frame at the current entry: into a blank entry in place, else
// after the current entry. 1 made, 0 refused (sheet or numbers full, no store).
uint16_t frame_new();
// Leaving the background: its colours to the working palette, the picture
// into backgroundBuffer, the frame colours on show again.
void background_store();

// Previous (-1) or next (+1) different frame: gadgets 24 and 25, F2 and F4.
void frame_step(int16_t direction);
// New frame: gadget 23 and F3.
void frame_new_action();
// Gadget 27.
void background_switch();
// Gadget 13.
void line_test_switch();
// Line-test mode's pictures.
void onion_compose(uint16_t entry);
void line_store(uint16_t entry);
// The onion-skin colours into display entries 8-15 and loaded.
void onion_palette_load();
// F7: grey or coloured onion skins.
void onion_colour_toggle();
extern uint16_t onionColour;
