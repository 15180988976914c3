// The surfaces the editor keeps in display memory: five full-screen pages
// copied from the frame screens, the library page, and four one-plane views
// of the picture window; and the copies between the picture and a page.
#pragma once
#include <cstdint>

#include "gfx/bitmap.h"

enum EditorPage : uint8_t {
    kUndoPage = 0,     // the drawing area before the last action
    kClipPage = 1,     // the picture when a clip was cut; in zoom, the whole picture
    kCleanPage = 2,    // the picture as drawn, without preview, cursor or clip outline
    kTextPage = 3,     // the picture when the text tool was chosen; scratch for frames
    kWindowPage = 4,   // the picture window's own surface
};
constexpr int kEditorPages = 5;

extern BitMap editorPages[kEditorPages];
// A screen-sized area of display memory, depth 4, plane 3 all ones.
extern BitMap libraryPage;
// Plane p of the picture window alone (depth 1, read and written as plane p).
extern BitMap planeViews[4];

// Whole rows between the picture window and a page: direction 1 window ->
// page, 0 page -> window. The rectangle is put in order, widened by the
// brush on every side and clipped to the screen; only its rows count.
void page_save_rows(int16_t direction, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t page);
// The same rectangle, copied exactly, all planes.
void page_copy_rect(int16_t direction, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t page);
// The last x1, y1 asked for, before widening.
extern int16_t pageLastX1, pageLastY1;

// The whole drawing area into the undo page (before an action) and into
// the clean page (after it). An undo save also ends the palette undo of a
// loaded background, so a background loader saves before it loads.
void undo_save();
void clean_save();
