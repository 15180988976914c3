// Pixel-level drawing into a display-memory surface: plot, line, filled
// rectangle, ellipse, and 8 x 8 characters from the BIOS graphics font.
// Every routine replaces the pixels it covers with the colour (characters
// touch only the glyph's own pixels). Rows are 40 bytes apart whatever the
// surface's bytesPerRow says; only planes below its depth are drawn.
// The caller hides the mouse pointer around any drawing.
#pragma once
#include <cstdint>

#include "gfx/bitmap.h"

// Nothing is drawn outside 320 x 200.
void gfx_plot(const BitMap* bitmap, int16_t x, int16_t y, uint8_t colour);
// Both end points included.
void gfx_line(const BitMap* bitmap, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour);
// The inclusive rectangle x0..x1 x y0..y1, with x0 <= x1 and y0 <= y1.
void gfx_fill_rect(const BitMap* bitmap, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour);
// Outline (filled = 0) or filled ellipse, cut at the screen's edges.
void gfx_ellipse(const BitMap* bitmap, int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint8_t colour,
                 int filled);
// One character with its top-left pixel at (x, y). Text is not clipped.
void gfx_glyph(const BitMap* bitmap, int16_t x, int16_t y, uint8_t code, uint8_t colour);
// A zero-terminated text, character i at x + 8i.
void gfx_text(const BitMap* bitmap, int16_t x, int16_t y, const char* text, uint8_t colour);
