// Clips: a rectangle cut from the picture and carried on the pointer, the
// clip library, and background pictures loaded from files.
#pragma once
#include <cstdint>

// Gadgets 7 and 47: arm the cut, or drop the carried clip.
void clip_arm(uint16_t id);
// Tool 7 or 47 and a left press in the picture.
void clip_cut(int16_t x, int16_t y);
// Redraws the floating clip at the pointer; again = 1 after a mouse move.
void clip_float(int16_t again);
// Tool 6 with a clip carried and a left press.
void clip_stamp();
void clip_remove_float();
void clip_flip_horizontal();
void clip_flip_vertical();
// Gadgets 44, 46 and 45.
void library_enter();
void library_load();
void library_leave();
// A right press on the background gadget in background mode: a background
// picture from a file (the movie loader has its own background_load).
void paint_background_load();
