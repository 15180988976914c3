// Lines, rectangles and ellipses, drawn with the rubber band: the shape
// follows the pointer from the press until a button is released.
#include "gfx/draw.h"
#include "paint/editor.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/tools.h"
#include "shell/geometry.h"
#include "ui/pointer.h"
#include "ui/window.h"

uint16_t rectangleFilled = 0;
uint16_t ellipseFilled = 0;

namespace {

int16_t lowest_row() { return int16_t(screenHeight - 1); }
int16_t magnitude(int v) { return int16_t(v < 0 ? -v : v); }

void order(int16_t& a, int16_t& b) {
    if (a > b) {
        int16_t t = a;
        a = b;
        b = t;
    }
}

// The press point x0, y0 stays fixed, and is the centre for an ellipse. x1, y1 is the end of the
// shape now on the screen, which restore_shape needs to find what to take away.
struct Drag {
    uint8_t tool;
    int16_t x0, y0, x1, y1;
};

void draw_shape(const Drag& d) {
    switch (d.tool) {
        case kToolLine:
            brush_line(d.x0, d.y0, d.x1, d.y1);
            break;
        case kToolRectangle:
            brush_rectangle(d.x0, d.y0, d.x1, d.y1, rectangleFilled);
            break;
        default:
            // The pointer's distance from the centre gives the radii, whichever side it is on:
            // pressed at (100, 80) and dragged to (70, 95), they are 30 and 15.
            brush_ellipse(d.x0, d.y0, magnitude(d.x1 - d.x0), magnitude(d.y1 - d.y0), ellipseFilled);
            break;
    }
}

// The rows the last shape covered come back from the undo page.
void restore_shape(const Drag& d) {
    if (d.tool == kToolEllipse) {
        int16_t rx = magnitude(d.x1 - d.x0), ry = magnitude(d.y1 - d.y0);
        // An ellipse reaches to both sides of its press point, so the area is the centre plus and
        // minus the radii, with one pixel more: centre (100, 80) with radii 30 and 15 gives 69 to
        // 131 across and 64 to 96 down.
        page_save_rows(0, int16_t(d.x0 - rx - 1), int16_t(d.y0 - ry - 1), int16_t(d.x0 + rx + 1),
                       int16_t(d.y0 + ry + 1), kUndoPage);
    } else {
        page_save_rows(0, d.x0, d.y0, d.x1, d.y1, kUndoPage);
    }
}

bool is_release() {
    return editor.messageClass == kMsgMouseButton &&
           (editor.messageCode == kCodeLeftUp || editor.messageCode == kCodeRightUp);
}
bool is_f1() { return editor.messageClass == kMsgKey && editor.messageCode == kKeyF1; }

}  // namespace

void message_take(Message* m) {
    editor.messageClass = m->msgClass;
    editor.messageCode = m->code;
    editor.mouseX = m->mouseX;
    editor.mouseY = m->mouseY;
    msg_reply(m);
}

Message* picture_wait() {
    Message* m;
    // Polls without a time limit, so the caller gets a message every time and never null.
    while (!(m = msg_get(editorPicture))) {
    }
    message_take(m);
    return m;
}

void brush_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t filled) {
    // A filled rectangle ignores the brush size. It limits its rows here, while the outline leaves
    // that to brush_line.
    if (filled) {
        if (y0 > lowest_row()) y0 = lowest_row();
        if (y1 > lowest_row()) y1 = lowest_row();
        order(x0, x1);
        order(y0, y1);
        win_fill_rect(editorPicture, x0, y0, x1, y1);
        return;
    }
    order(x0, x1);
    order(y0, y1);
    brush_line(x0, y0, x1, y0);
    brush_line(x1, y0, x1, y1);
    brush_line(x1, y1, x0, y1);
    brush_line(x0, y1, x0, y0);
}

void brush_ellipse(int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint16_t filled) {
    if (cy > lowest_row()) cy = lowest_row();
    if (ry > lowest_row()) ry = lowest_row();
    // The ellipses go straight into the bitmap rather than through the window, so the pen is
    // passed along by hand.
    uint8_t pen = editorPicture->pen;
    ptr_hide();
    if (filled) {
        gfx_ellipse(&editorPicture->bitmap, cx, cy, rx, ry, pen, 1);
    } else {
        // The thick outline is built from ellipses about the same centre, growing outwards: a 3 x
        // 3 brush with radii 30 and 15 draws nine, with radii 30 to 32 across and 15 to 17 down.
        for (int16_t i = 0; i < editor.brushWidth; ++i)
            for (int16_t j = 0; j < editor.brushHeight; ++j)
                gfx_ellipse(&editorPicture->bitmap, cx, cy, int16_t(rx + i), int16_t(ry + j), pen, 0);
    }
    ptr_show();
}

void rubber_band(uint8_t tool, int16_t x0, int16_t y0) {
    Drag d{tool, x0, y0, x0, y0};
    // A line shows its first dot at the press, so a click without a move still leaves a mark. The
    // other shapes appear with the first move.
    if (tool == kToolLine) brush_line(x0, y0, x0, y0);
    while (true) {
        picture_wait();
        if (is_release()) return;
        if (is_f1()) {
            panel_toggle();
            continue;
        }
        if (editor.messageClass != kMsgMouseMove) continue;
        // Must come before x1 and y1 change, because the area to restore is worked out from the
        // old end point.
        restore_shape(d);
        d.x1 = editor.mouseX;
        d.y1 = editor.mouseY;
        draw_shape(d);
        // Moves that piled up meanwhile are merged into the last one.
        while (Message* m = msg_get(editorPicture)) {
            message_take(m);
            if (is_release()) {
                // Moves taken in this inner loop only update the state and are not drawn, so the
                // shape on the screen may lag behind. The release redraws it to end where the
                // button came up.
                restore_shape(d);
                d.x1 = editor.mouseX;
                d.y1 = editor.mouseY;
                draw_shape(d);
                return;
            }
            if (is_f1()) panel_toggle();
        }
    }
}
