// The locator: a rectangle of the region's size that follows the pointer
// over the picture until a press places the magnifier there.
#include "gfx/blit.h"
#include "gfx/vmem.h"
#include "movie/frame_store.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/zoom.h"
#include "paint/zoom_geometry.h"
#include "shell/geometry.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

void invert_plane0(const BitMap* w, int16_t x, int16_t y, int16_t width, int16_t height) {
    gfx_blit(w, x, y, w, x, y, width, height, kMintermInvert, kBlitPlaneZero);
}

}  // namespace

void zoom_locator_draw(int16_t x, int16_t y) {
    zoom_locator_limit(&x, &y, editor.zoomFactor, editor.zoomStripHeight, int16_t(screenHeight));
    const int16_t w = zoom_region_width(editor.zoomFactor);
    const int16_t h = zoom_region_height(editor.zoomFactor, editor.zoomStripHeight);
    const BitMap* surface = &editorPicture->bitmap;
    ptr_hide();
    // Each pixel of the outline is inverted once, so a second drawing puts it back.
    invert_plane0(surface, x, y, w, 1);
    invert_plane0(surface, x, int16_t(y + h - 1), w, 1);
    invert_plane0(surface, x, int16_t(y + 1), 1, int16_t(h - 2));
    invert_plane0(surface, int16_t(x + w - 1), int16_t(y + 1), 1, int16_t(h - 2));
    ptr_show();
    editor.locatorX = x;
    editor.locatorY = y;
}

void zoom_locator_move() {
    zoom_locator_draw(editor.locatorX, editor.locatorY);
    zoom_locator_draw(editor.mouseX, editor.mouseY);
}

void zoom_locator_put_away(bool redraw) {
    Gadget* zoom = panel_gadget(kGadZoom);
    if (redraw)
        gadget_set_selected(zoom, 0);
    else if (zoom)
        zoom->flags = uint16_t(zoom->flags & ~kGadgetSelected);
    editor.zoomLocator = 0;
    if (editor.tool == kToolZoomLocator) editor.tool = editor.savedTool;
}

void zoom_locator_toggle() {
    if (editor.zoomActive) return;
    if (editor.zoomLocator) {
        zoom_locator_put_away(true);
        return;
    }
    editor.savedTool = editor.tool == kToolCut ? uint8_t(kToolFreehand) : editor.tool;
    ptr_hide();
    // The magnifier's source: the picture as it stands, without the locator.
    vmem_copy_latched(editorPicture->bitmap.planes[0], editorPages[kClipPage].planes[0], planeSize);
    ptr_show();
    // The gadget's message is in panel rows; the pointer stands where it points.
    zoom_locator_draw(editor.mouseX, int16_t(editor.mouseY + screenHeight - kEditorPanelHeight));
    editor.tool = kToolZoomLocator;
    editor.zoomLocator = 1;
    if (editor.clipCarried) {
        editor.clipCarried = 0;
        gadget_set_selected(panel_gadget(kGadCut), 0);
    }
    gadget_set_selected(panel_gadget(kGadZoom), 1);
}
