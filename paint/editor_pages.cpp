#include "paint/editor_pages.h"

#include "gfx/blit.h"
#include "gfx/vmem.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "shell/geometry.h"
#include "ui/pointer.h"
#include "ui/window.h"

BitMap editorPages[kEditorPages]{};
BitMap libraryPage{};
BitMap planeViews[4]{};
int16_t pageLastX1 = 0, pageLastY1 = 0;

namespace {

struct Span {
    int16_t x0, y0, x1, y1;
};

void order(int16_t& a, int16_t& b) {
    if (a > b) {
        int16_t t = a;
        a = b;
        b = t;
    }
}

int16_t clip(int16_t v, int16_t high) { return v < 0 ? 0 : v > high ? high : v; }

// In order, widened by the brush on every side, in order again, and cut
// to the screen.
Span widened(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    pageLastX1 = x1;
    pageLastY1 = y1;
    order(x0, x1);
    order(y0, y1);
    x0 = int16_t(x0 - editor.brushWidth);
    y0 = int16_t(y0 - editor.brushHeight);
    x1 = int16_t(x1 + editor.brushWidth);
    y1 = int16_t(y1 + editor.brushHeight);
    order(x0, x1);
    order(y0, y1);
    int16_t w = int16_t(screenWidth), h = int16_t(screenHeight);
    return Span{clip(x0, w), clip(y0, h), clip(x1, w), clip(y1, h)};
}

}  // namespace

void page_save_rows(int16_t direction, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t page) {
    Span s = widened(x0, y0, x1, y1);
    if (s.y1 <= s.y0) return;
    uint16_t start = uint16_t(s.y0 * kRowPitch), count = uint16_t((s.y1 - s.y0) * kRowPitch);
    pc::FarPtr window = editorPicture->bitmap.planes[0] + start;
    pc::FarPtr other = editorPages[page].planes[0] + start;
    // The pointer must not be copied along with the picture.
    ptr_hide();
    if (direction)
        vmem_copy_latched(window, other, count);
    else
        vmem_copy_latched(other, window, count);
    ptr_show();
}

void page_copy_rect(int16_t direction, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t page) {
    Span s = widened(x0, y0, x1, y1);
    int16_t w = int16_t(s.x1 - s.x0), h = int16_t(s.y1 - s.y0);
    if (w <= 0 || h <= 0) return;
    const BitMap* window = &editorPicture->bitmap;
    const BitMap* other = &editorPages[page];
    ptr_hide();
    if (direction)
        gfx_blit(window, s.x0, s.y0, other, s.x0, s.y0, w, h, kMintermCopy, kBlitAllPlanes);
    else
        gfx_blit(other, s.x0, s.y0, window, s.x0, s.y0, w, h, kMintermCopy, kBlitAllPlanes);
    ptr_show();
}

void undo_save() {
    page_save_rows(1, 0, 0, int16_t(screenWidth), int16_t(screenHeight), kUndoPage);
    // The colours a loaded background brought belong to the picture now in
    // the undo page no longer: undo must not bring the old ones back.
    editor.paletteUndoPending = 0;
}
void clean_save() { page_save_rows(1, 0, 0, int16_t(screenWidth), int16_t(screenHeight), kCleanPage); }
