// The magnifier: the locator that picks a region, and the zoom layout in
// which the freehand brush paints pixel by pixel.
#pragma once
#include <cstdint>

// Gadget 8.
void zoom_locator_toggle();
void zoom_locator_draw(int16_t x, int16_t y);
// The locator off (the caller has taken its rectangle away), its gadget no
// longer pressed (redrawn when `redraw`), and the tool from before it back
// while tool 8 is still chosen: once it is gone a press must not start the
// magnifier.
void zoom_locator_put_away(bool redraw);
// Removes the locator at its place and draws it at the pointer.
void zoom_locator_move();
// A left press in the picture with tool 8.
void zoom_start();
void zoom_relayout();
void zoom_magnify(int16_t x, int16_t y, int16_t width, int16_t height);
void zoom_sync();
// Gadget 36.
void zoom_exit();
// Gadgets 30-35 of the zoom panel.
void zoom_gadget(uint16_t id);
// Freehand through the magnifier from a press at (x, y).
void zoom_paint(int16_t x, int16_t y);
// The brush preview in zoom mode.
void zoom_brush_preview(int16_t x, int16_t y, int16_t draw, int16_t keep);
// Undo in the zoom layout (gadget 26 there).
void zoom_undo();
