// The drawing tools: the square brush's lines, rectangles and ellipses with
// their rubber-band drag, freehand strokes, the brush preview that follows
// the pointer, and the one-step undo (which also undoes the colours a
// loaded background brought).
#pragma once
#include <cstdint>

#include "gfx/palette.h"

extern uint16_t rectangleFilled;  // set by the rectangle gadget: 0 outline, 1 filled
extern uint16_t ellipseFilled;    // set by the ellipse gadget

// In the picture window's pen; the pointer is hidden around the drawing.
void brush_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void brush_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t filled);
void brush_ellipse(int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint16_t filled);

// The press-drag-release of the line (5), rectangle (2) and ellipse (1)
// tools from the press point; freehand from the press point.
void rubber_band(uint8_t tool, int16_t x0, int16_t y0);
void freehand(int16_t x, int16_t y);

// The brush preview: taken away, then drawn at (x, y) when draw is 1;
// keep says whether it counts as drawn afterwards.
void brush_cursor_update(int16_t x, int16_t y, int16_t draw, int16_t keep);
// Forgets the preview without restoring anything (at entry).
void brush_cursor_forget();
struct BrushPreview {
    int16_t drawn;
    int16_t x, y;           // top-left corner
    int16_t width, height;  // the brush cut at the right and bottom edges
};
extern BrushPreview brushPreview;

// The undo gadget: picture and undo page change places.
void undo_swap();

// The palette undo: two sets of the background's eight colours and which
// one the next undo brings back.
extern PaletteEntry paletteUndo[2][8];
extern uint16_t paletteUndoSlot;
// Before a background is loaded: the colours it replaces.
void palette_undo_before_load();
// After it loaded: its colours, and undo may bring the old ones back.
void palette_undo_after_load();
void palette_undo_step();
// The display palette the editor shows: 0-7 its interface colours, 8-15
// the picture's.
extern PaletteEntry editorPalette[16];
extern const PaletteEntry kEditorInterfaceColours[8];
void editor_palette_load();

// Waits for the picture window's next message, copies its class, code and
// position into the state and gives it back.
struct Message;
Message* picture_wait();
// Copies the message's values into the state and gives it back.
void message_take(Message* m);
