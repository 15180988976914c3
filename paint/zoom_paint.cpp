// Painting through the magnifier: a pointer position in the magnified view
// puts a brush dot on the strip pixel it shows, and the dot is magnified.
#include "gfx/blit.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/tools.h"
#include "paint/zoom.h"
#include "paint/zoom_view.h"
#include "shell/geometry.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

struct Dot {
    int16_t x, y;  // the corner, strip coordinates
    int16_t width, height;
};

// The brush at the strip point under a view position, kept inside the region.
int dot_under(int16_t x, int16_t y, Dot* dot, int16_t* cx, int16_t* cy) {
    if (!zoom_strip_point(x, y, cx, cy)) return 0;
    zoom_brush_inside(cx, cy, editor.brushWidth, editor.brushHeight, zoom_frame(), editor.zoomStripHeight);
    dot->x = int16_t(*cx - (editor.brushWidth >> 1));
    dot->y = int16_t(*cy - (editor.brushHeight >> 1));
    dot->width = editor.brushWidth;
    dot->height = editor.brushHeight;
    return 1;
}

void paint_at(int16_t x, int16_t y) {
    Dot dot;
    int16_t cx, cy;
    if (!dot_under(x, y, &dot, &cx, &cy)) return;
    brush_line(cx, cy, cx, cy);
    zoom_magnify(dot.x, dot.y, dot.width, dot.height);
}

bool is_release(const Message* m) {
    return m->msgClass == kMsgMouseButton && (m->code == kCodeLeftUp || m->code == kCodeRightUp);
}

}  // namespace

int zoom_strip_point(int16_t x, int16_t y, int16_t* sx, int16_t* sy) {
    const int16_t top = zoom_view_top();
    if (y < top || y >= int16_t(screenHeight) - kEditorPanelHeight || x < 0 || x >= int16_t(screenWidth)) return 0;
    *sx = int16_t(x / editor.zoomFactor + editor.regionX);
    *sy = int16_t((y - top) / editor.zoomFactor + editor.regionY - editor.stripTop);
    return 1;
}

void zoom_paint(int16_t x, int16_t y) {
    if (y < zoom_view_top()) return;
    paint_at(x, y);
    for (;;) {
        // The button may come up over the panel, whose mailbox then has the
        // release from the same poll.
        Message* m = msg_get(editorPicture);
        if (!m) m = editorPanel->pendingMessage;
        if (!m) continue;
        const uint32_t msgClass = m->msgClass;
        editor.messageClass = msgClass;
        editor.messageCode = m->code;
        editor.mouseX = m->mouseX;
        editor.mouseY = m->mouseY;
        const bool done = is_release(m);
        msg_reply(m);
        if (done) return;
        if (msgClass == kMsgMouseMove) paint_at(editor.mouseX, editor.mouseY);
    }
}

void zoom_brush_preview(int16_t x, int16_t y, int16_t draw, int16_t keep) {
    BrushPreview& b = brushPreview;
    ptr_hide();
    if (b.drawn) {
        gfx_blit(&editorPages[kCleanPage], b.x, b.y, &editorPicture->bitmap, b.x, b.y, b.width, b.height,
                 kMintermCopy, kBlitAllPlanes);
        if (editor.previewMagnified) zoom_magnify(b.x, b.y, b.width, b.height);
        b.drawn = 0;
    }
    Dot dot;
    int16_t cx, cy;
    if (!draw || !dot_under(x, y, &dot, &cx, &cy)) {
        ptr_show();
        return;
    }
    b.x = dot.x;
    b.y = dot.y;
    b.width = dot.width;
    b.height = dot.height;
    brush_line(cx, cy, cx, cy);
    zoom_magnify(dot.x, dot.y, dot.width, dot.height);
    editor.previewMagnified = 1;
    b.drawn = keep;
    ptr_show();
}
