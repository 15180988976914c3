// The square brush: its lines, and the preview that follows the pointer.
#include "gfx/blit.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/tools.h"
#include "paint/zoom.h"
#include "shell/geometry.h"
#include "ui/pointer.h"
#include "ui/window.h"

BrushPreview brushPreview{};

namespace {

int16_t lowest_row() { return int16_t(screenHeight - 1); }

}  // namespace

// The brush is swept by drawing brushWidth x brushHeight parallel one-pixel lines, each shifted by
// its place in the brush. Half the size, rounded down, goes left and up: a 3 x 3 brush at (10, 10)
// covers 9 to 11 both ways, a 4 x 4 one 8 to 11.
void brush_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    if (y0 > lowest_row()) y0 = lowest_row();
    if (y1 > lowest_row()) y1 = lowest_row();
    int16_t hx = int16_t(editor.brushWidth >> 1), hy = int16_t(editor.brushHeight >> 1);
    x0 = int16_t(x0 - hx);
    y0 = int16_t(y0 - hy);
    int16_t ex = int16_t(x1 - hx), ey = int16_t(y1 - hy);
    ptr_hide();
    for (int16_t i = 0; i < editor.brushWidth; ++i)
        for (int16_t j = 0; j < editor.brushHeight; ++j)
            win_line(editorPicture, int16_t(x0 + i), int16_t(y0 + j), int16_t(ex + i), int16_t(ey + j));
    ptr_show();
    // The position is left at the end point asked for, not at the brush's shifted corner, because
    // freehand takes it as the start of its next piece.
    win_set_text_pos(editorPicture, x1, y1);
}

void brush_cursor_forget() { brushPreview = BrushPreview{}; }

void brush_cursor_update(int16_t x, int16_t y, int16_t draw, int16_t keep) {
    // While zoomed, brushPreview is neither read nor changed here.
    if (editor.zoomActive) {
        zoom_brush_preview(x, y, draw, keep);
        return;
    }
    if (y > lowest_row()) y = lowest_row();
    int16_t cx = int16_t(x - (editor.brushWidth >> 1)), cy = int16_t(y - (editor.brushHeight >> 1));
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    ptr_hide();
    BrushPreview& p = brushPreview;
    // The old preview is wiped with the place and size stored when it was drawn, since the brush
    // may have changed since. The clean page must therefore hold the picture without the preview.
    if (p.drawn && p.width > 0 && p.height > 0)
        gfx_blit(&editorPages[kCleanPage], p.x, p.y, &editorPicture->bitmap, p.x, p.y, p.width, p.height, kMintermCopy,
                 kBlitAllPlanes);
    p.drawn = 0;
    p.x = cx;
    p.y = cy;
    // The preview stops at the picture's right and bottom edges.
    int16_t w = editor.brushWidth, h = editor.brushHeight;
    if (cx + w > int16_t(screenWidth)) w = int16_t(screenWidth - cx + 1);
    if (cy + h > int16_t(screenHeight)) h = int16_t(screenHeight - cy + 1);
    p.width = w < 0 ? 0 : w;
    p.height = h < 0 ? 0 : h;
    if (draw) {
        // brush_line reads its size from the editor state, so the cut size is lent to it for this
        // one call and the chosen brush put back.
        uint8_t bw = editor.brushWidth, bh = editor.brushHeight;
        editor.brushWidth = uint8_t(p.width);
        editor.brushHeight = uint8_t(p.height);
        if (p.width > 0 && p.height > 0) brush_line(x, y, x, y);
        editor.brushWidth = bw;
        editor.brushHeight = bh;
        p.drawn = keep;
    }
    ptr_show();
}
