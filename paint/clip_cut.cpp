// Cutting a clip: the cut gadget armed, a rectangle dragged out with an
// inverted outline, and the clip then carried by its middle.
#include "gfx/blit.h"
#include "paint/clip_state.h"
#include "paint/clips.h"
#include "paint/editor.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/tools.h"
#include "shell/geometry.h"
#include "ui/pointer.h"
#include "ui/window.h"

ClipState clip{};

namespace {

int16_t lowest_row() { return int16_t(screenHeight - 1); }
int16_t magnitude(int v) { return int16_t(v < 0 ? -v : v); }
int16_t smaller(int16_t a, int16_t b) { return a < b ? a : b; }
int16_t larger(int16_t a, int16_t b) { return a > b ? a : b; }

// Plane 0 inverted along a run; twice gives the picture back.
void invert_run(int16_t x, int16_t y, int16_t w, int16_t h) {
    if (w <= 0 || h <= 0) return;
    const BitMap* window = &editorPicture->bitmap;
    gfx_blit(window, x, y, window, x, y, w, h, kMintermInvert, kBlitPlaneZero);
}

// The outline between two corners, drawn or taken away alike.
void outline(int16_t ax, int16_t ay, int16_t bx, int16_t by) {
    int16_t x0 = smaller(ax, bx), y0 = smaller(ay, by), x1 = larger(ax, bx), y1 = larger(ay, by);
    ptr_hide();
    invert_run(x0, y0, int16_t(x1 - x0), 1);
    // On a single row the top and bottom runs would coincide and the second inversion would undo
    // the first; the right-hand column has the same test for a single column.
    if (y1 > y0) invert_run(x0, y1, int16_t(x1 - x0), 1);
    invert_run(x0, y0, 1, int16_t(y1 - y0));
    if (x1 > x0) invert_run(x1, y0, 1, int16_t(y1 - y0));
    ptr_show();
}

bool left_release() { return editor.messageClass == kMsgMouseButton && editor.messageCode == kCodeLeftUp; }
bool f1() { return editor.messageClass == kMsgKey && editor.messageCode == kKeyF1; }

// The outline follows the pointer from the press until the left button
// is let go (the right button's release does not end it).
void drag_out(int16_t x0, int16_t y0, int16_t& x1, int16_t& y1) {
    x1 = x0;
    y1 = y0;
    outline(x0, y0, x1, y1);
    while (true) {
        picture_wait();
        bool moved = false;
        bool done = false;
        // Empties the queue before redrawing, so a burst of moves costs one new outline. The
        // release is tested before the next message is fetched, so a later message cannot take its
        // place.
        while (true) {
            if (left_release()) {
                done = true;
                break;
            }
            if (f1()) panel_toggle();
            if (editor.messageClass == kMsgMouseMove) moved = true;
            Message* m = msg_get(editorPicture);
            if (!m) break;
            message_take(m);
        }
        if (moved || done) {
            // Takes the old outline away while x1 and y1 still hold its corner. On release no new
            // one is drawn, so clip_cut copies the picture without it.
            outline(x0, y0, x1, y1);
            x1 = editor.mouseX;
            y1 = editor.mouseY > lowest_row() ? lowest_row() : editor.mouseY;
            if (done) return;
            outline(x0, y0, x1, y1);
        }
    }
}

}  // namespace

// Puts the held point of the clip at the pointer. Past the top or left edge the place stops at 0
// and the overhang goes into cutY or cutX: x 4 with holdX 10 gives placeX 0 and cutX 6. The
// visible size is limited only by the right and bottom edges; clip_composite subtracts the cut
// itself.
void clip_place_at(int16_t x, int16_t y) {
    clip.placeX = int16_t(x - clip.holdX);
    clip.placeY = int16_t(y - clip.holdY);
    if (clip.placeY < 0) {
        clip.cutY = int16_t(-clip.placeY);
        clip.placeY = 0;
    } else {
        clip.cutY = 0;
    }
    if (clip.placeX < 0) {
        clip.cutX = int16_t(-clip.placeX);
        clip.placeX = 0;
    } else {
        clip.cutX = 0;
    }
    clip.visibleWidth = smaller(clip.width, int16_t(int16_t(screenWidth) - clip.placeX));
    clip.visibleHeight = smaller(clip.height, int16_t(int16_t(screenHeight) - clip.placeY));
}

void clip_draw_over(const BitMap* base) {
    clip_composite(uint8_t(editor.secondPen), clip.sourceX, clip.sourceY, clip.placeX, clip.placeY,
                   clip.visibleWidth, clip.visibleHeight, clip.cutX, clip.cutY, base);
}

void clip_arm(uint16_t id) {
    bool library = id == kGadLibraryCut;
    Gadget* gadget = panel_gadget(id);
    // A second press calls off an armed cut or drops a carried clip. Only the armed case changes
    // the tool here, since clip_cut has already done so when it leaves a clip carried.
    if (editor.clipCarried || editor.clipToolArmed) {
        bool armed = editor.clipToolArmed != 0;
        editor.clipCarried = 0;
        editor.clipToolArmed = 0;
        gadget_set_selected(gadget, 0);
        if (armed) editor.tool = library ? kToolLibrary : kToolFreehand;
        return;
    }
    editor.tool = library ? kToolLibraryCut : kToolCut;
    editor.clipToolArmed = 1;
    if (!library) tool_gadget_select(kToolFreehand);
    gadget_set_selected(gadget, 1);
}

void clip_cut(int16_t x, int16_t y) {
    uint16_t filled = rectangleFilled;
    rectangleFilled = 0;
    uint8_t brushWidth = editor.brushWidth, brushHeight = editor.brushHeight;
    editor.brushWidth = editor.brushHeight = 1;
    editor.clipCarried = 1;
    editor.clipToolArmed = 0;

    if (y > lowest_row()) y = lowest_row();
    undo_save();
    int16_t ex, ey;
    drag_out(x, y, ex, ey);

    // Both corners belong to the clip, hence the 1 added: from 10 to 19 is 10 wide, and a click
    // without a drag cuts one pixel.
    clip.width = int16_t(magnitude(x - ex) + 1);
    clip.height = int16_t(magnitude(y - ey) + 1);
    clip.sourceX = smaller(x, ex);
    clip.sourceY = smaller(y, ey);
    editor.brushWidth = brushWidth;
    editor.brushHeight = brushHeight;
    editor.tool = editor.tool == kToolLibraryCut ? kToolLibrary : kToolFreehand;

    clip.holdX = int16_t(clip.width >> 1);
    clip.holdY = int16_t(clip.height >> 1);
    clip_place_at(editor.mouseX, editor.mouseY);

    ptr_hide();
    // The whole picture is copied, so sourceX and sourceY serve unchanged as positions in the clip
    // page. This must come before the clip is drawn, or the page would hold the floating copy too.
    page_save_rows(1, 0, 0, int16_t(screenWidth), int16_t(screenHeight), kClipPage);
    clip_draw_over(&editorPicture->bitmap);
    ptr_show();
    editor.phase = kPhasePicture;
    rectangleFilled = filled;
}
