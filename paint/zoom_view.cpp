// The zoom layout: the strip of the picture at true size, the band under
// it and the region magnified below; leaving it writes the region back.
#include "gfx/blit.h"
#include "gfx/draw.h"
#include "gfx/planes.h"
#include "gfx/regs.h"
#include "gfx/vmem.h"
#include "movie/frame_store.h"
#include "paint/editor.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/tools.h"
#include "paint/zoom.h"
#include "paint/zoom_geometry.h"
#include "paint/zoom_view.h"
#include "shell/geometry.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr uint8_t kBandColour = 8;      // picture colour 0 over plane 3
constexpr uint8_t kBandEdgeColour = 9;  // picture colour 1 over plane 3
constexpr uint8_t kAllPictureDepth = 3;

BitMap& window_bitmap() { return editorPicture->bitmap; }
const BitMap& page(uint8_t n) { return editorPages[n]; }

uint8_t picture_depth() { return editor.lineTestMode ? 1 : kAllPictureDepth; }

// The strip rows from the clip page. In line-test mode the clip page's
// planes 1 and 2 may have lost the onion skins (a clear while the locator
// was up), so the strip takes them from the skins kept in lineScratch.
void strip_from_clip_page() {
    gfx_blit(&page(kClipPage), 0, editor.stripTop, &window_bitmap(), 0, 0, int16_t(screenWidth),
             editor.zoomStripHeight, kMintermCopy, kBlitAllPlanes);
    if (!editor.lineTestMode) return;
    const uint16_t bytes = uint16_t(editor.zoomStripHeight * kRowPitch);
    const uint32_t from = uint32_t(editor.stripTop) * kRowPitch;
    for (uint8_t p = 1; p < 3; ++p)
        gfx_copy_plane(lineScratch + uint32_t(planeSize) * p + from, window_bitmap().planes[0], bytes, p);
}

// One plane's row of display memory, 40 bytes.
void read_row(pc::FarPtr row, uint8_t plane, uint8_t* bytes) {
    gfx_set_read_map(plane);
    for (int i = 0; i < kRowPitch; ++i) bytes[i] = pc::peekb(row + uint16_t(i));
}

}  // namespace

ZoomFrame zoom_frame() { return ZoomFrame{editor.regionX, editor.regionY, editor.stripTop, editor.zoomFactor}; }

void zoom_frame_set(const ZoomFrame& f) {
    editor.regionX = f.regionX;
    editor.regionY = f.regionY;
    editor.stripTop = f.stripTop;
    editor.zoomFactor = f.factor;
}

int16_t zoom_view_top() { return int16_t(editor.zoomStripHeight + editor.zoomGap); }

void zoom_magnify(int16_t x, int16_t y, int16_t width, int16_t height) {
    const int16_t z = editor.zoomFactor;
    const int16_t regionW = zoom_region_width(editor.zoomFactor);
    const int16_t regionH = zoom_region_height(editor.zoomFactor, editor.zoomStripHeight);
    const int16_t regionTop = int16_t(editor.regionY - editor.stripTop);
    // Only the region is magnified: a rectangle reaching past it is cut.
    int16_t x0 = x < editor.regionX ? editor.regionX : x, y0 = y < regionTop ? regionTop : y;
    int16_t x1 = int16_t(x + width), y1 = int16_t(y + height);
    if (x1 > editor.regionX + regionW) x1 = int16_t(editor.regionX + regionW);
    if (y1 > regionTop + regionH) y1 = int16_t(regionTop + regionH);
    if (x0 >= x1 || y0 >= y1) return;

    pc::FarPtr surface = window_bitmap().planes[0];
    uint8_t source[kRowPitch], row[kRowPitch];
    ptr_hide();
    for (int16_t sy = y0; sy < y1; ++sy) {
        const int16_t dy = int16_t((sy - regionTop) * z + zoom_view_top());
        pc::FarPtr from = surface + uint16_t(sy * kRowPitch), to = surface + uint16_t(dy * kRowPitch);
        // Each strip pixel becomes z pixels of the first row of its block ...
        for (uint8_t p = 0; p < kAllPictureDepth; ++p) {
            read_row(from, p, source);
            read_row(to, p, row);
            for (int16_t sx = x0; sx < x1; ++sx) {
                const bool on = source[sx >> 3] & (0x80 >> (sx & 7));
                const int16_t first = int16_t((sx - editor.regionX) * z);
                for (int16_t k = first; k < first + z; ++k) {
                    const uint8_t bit = uint8_t(0x80 >> (k & 7));
                    row[k >> 3] = uint8_t(on ? row[k >> 3] | bit : row[k >> 3] & ~bit);
                }
            }
            gfx_set_map_mask(uint8_t(1 << p));
            for (int i = 0; i < kRowPitch; ++i) pc::pokeb(to + uint16_t(i), row[i]);
        }
        gfx_set_read_map(kReadMapRest);
        gfx_set_map_mask(kMapMaskAll);
        // ... and the block's other rows are copies of that one.
        for (int16_t k = 1; k < z; ++k) vmem_copy_latched(to, to + uint16_t(k * kRowPitch), kRowPitch);
    }
    ptr_show();
}

void zoom_relayout() {
    ptr_hide();
    strip_from_clip_page();
    zoom_magnify(editor.regionX, int16_t(editor.regionY - editor.stripTop), zoom_region_width(editor.zoomFactor),
                 zoom_region_height(editor.zoomFactor, editor.zoomStripHeight));
    ptr_show();
}

void zoom_sync() {
    gfx_blit(&window_bitmap(), editor.regionX, int16_t(editor.regionY - editor.stripTop), &page(kClipPage),
             editor.regionX, editor.regionY, zoom_region_width(editor.zoomFactor),
             zoom_region_height(editor.zoomFactor, editor.zoomStripHeight), kMintermCopy, kBlitAllPlanes);
}

void zoom_start() {
    gadget_set_selected(panel_gadget(kGadZoom), 0);
    if (editor.panelShown == 1) {
        win_to_front(editorPanel);
        editor.panelShown = 2;
    }
    editor.zoomLocator = 0;
    editor.zoomActive = 1;
    editor.previewMagnified = 0;

    ptr_hide();
    BitMap& w = window_bitmap();
    gfx_clear_planes(w.planes[0], planeSize, 0, 0x07);

    editor.regionX = editor.locatorX;
    editor.regionY = editor.locatorY;
    editor.stripTop = zoom_first_strip_top(editor.regionY, editor.zoomFactor, editor.zoomStripHeight,
                                           int16_t(screenHeight));

    // The band between the strip and the magnified view.
    const int16_t S = editor.zoomStripHeight, G = editor.zoomGap;
    gfx_set_planes(w.planes[0], uint32_t(S + G) * kRowPitch, 0, 0x08);
    w.depth = 4;
    gfx_fill_rect(&w, 0, S, int16_t(screenWidth - 1), int16_t(S + G - 1), kBandColour);
    gfx_line(&w, 0, S, int16_t(screenWidth - 1), S, kBandEdgeColour);
    gfx_line(&w, 0, int16_t(S + G - 1), int16_t(screenWidth - 1), int16_t(S + G - 1), kBandEdgeColour);
    w.depth = picture_depth();
    editor_set_window_pen(editor.pen);

    zoom_relayout();
    ptr_show();

    editor.tool = kToolFreehand;
    undo_save();
    clean_save();
    editor.panelLayout = kLayoutZoom;
    panel_draw(kLayoutZoom);
}

namespace {

// One byte of display memory, all four planes, through the latches.
void copy_byte_latched(pc::FarPtr from, pc::FarPtr to) {
    gfx_set_gc_mode(kModeLatched);
    pc::pokeb(to, pc::peekb(from));
    gfx_set_gc_mode(kModeRest);
}

// The region moved by (dx, dy) picture pixels: what stays in view slides
// across the magnified band, each row or byte copied before it is written
// over, and only the columns or rows that come into view are magnified.
// 0 when the slide is not a whole number of bytes (the view is then
// magnified afresh).
int slide_view(int16_t dx, int16_t dy) {
    const int16_t z = editor.zoomFactor, top = zoom_view_top();
    const int16_t w = zoom_region_width(editor.zoomFactor);
    const int16_t h = zoom_region_height(editor.zoomFactor, editor.zoomStripHeight);
    const int16_t rows = int16_t(h * z), shift = int16_t((dx < 0 ? -dx : dx) * z);
    if (dx != 0 && shift % 8 != 0) return 0;
    pc::FarPtr view = window_bitmap().planes[0] + uint16_t(top * kRowPitch);
    const int16_t regionTop = int16_t(editor.regionY - editor.stripTop);
    if (dy != 0) {
        // The region went down by dy: its rows come up the band, and back.
        const int16_t by = int16_t((dy < 0 ? -dy : dy) * z);
        for (int16_t k = 0; k < rows - by; ++k) {
            int16_t r = dy > 0 ? k : int16_t(rows - 1 - k);
            int16_t from = dy > 0 ? int16_t(r + by) : int16_t(r - by);
            vmem_copy_latched(view + uint16_t(from * kRowPitch), view + uint16_t(r * kRowPitch), kRowPitch);
        }
        const int16_t fresh = dy < 0 ? int16_t(-dy) : dy;
        zoom_magnify(editor.regionX, dy > 0 ? int16_t(regionTop + h - fresh) : regionTop, w, fresh);
    }
    if (dx != 0) {
        const int16_t bytes = int16_t(shift / 8), keep = int16_t(kRowPitch - bytes);
        for (int16_t r = 0; r < rows; ++r) {
            pc::FarPtr row = view + uint16_t(r * kRowPitch);
            for (int16_t k = 0; k < keep; ++k) {
                int16_t b = dx > 0 ? k : int16_t(kRowPitch - 1 - k);
                int16_t from = dx > 0 ? int16_t(b + bytes) : int16_t(b - bytes);
                copy_byte_latched(row + uint16_t(from), row + uint16_t(b));
            }
        }
        const int16_t fresh = dx < 0 ? int16_t(-dx) : dx;
        zoom_magnify(dx > 0 ? int16_t(editor.regionX + w - fresh) : editor.regionX, regionTop, fresh, h);
    }
    return 1;
}

bool moves_region(uint16_t id) { return id >= kGadZoomLeft && id <= kGadZoomUp; }

}  // namespace

void zoom_gadget(uint16_t id) {
    ZoomFrame f = zoom_frame();
    const ZoomFrame before = f;
    ptr_hide();
    zoom_sync();
    if (zoom_frame_change(&f, id, editor.zoomStripHeight, int16_t(screenHeight))) {
        zoom_frame_set(f);
        if (moves_region(id)) {
            strip_from_clip_page();
            if (!slide_view(int16_t(f.regionX - before.regionX), int16_t(f.regionY - before.regionY)))
                zoom_relayout();
        } else {
            zoom_relayout();
        }
    }
    ptr_show();
    undo_save();
    clean_save();
}

void zoom_undo() { undo_swap(); }

void zoom_exit() {
    editor.zoomActive = 0;
    ptr_hide();
    const uint16_t whole = planeSize;
    vmem_copy_latched(page(kUndoPage).planes[0], page(kCleanPage).planes[0], whole);
    vmem_copy_latched(page(kClipPage).planes[0], page(kUndoPage).planes[0], whole);

    const int16_t regionW = zoom_region_width(editor.zoomFactor);
    const int16_t regionH = zoom_region_height(editor.zoomFactor, editor.zoomStripHeight);
    const int16_t stripY = int16_t(editor.regionY - editor.stripTop);
    // The undo page: the picture as it was before the last zoom action.
    gfx_blit(&page(kCleanPage), editor.regionX, stripY, &page(kUndoPage), editor.regionX, editor.regionY, regionW,
             regionH, kMintermCopy, kBlitAllPlanes);
    // The clip page: the picture as edited.
    gfx_blit(&window_bitmap(), editor.regionX, stripY, &page(kClipPage), editor.regionX, editor.regionY, regionW,
             regionH, kMintermCopy, kBlitAllPlanes);
    vmem_copy_latched(page(kClipPage).planes[0], page(kCleanPage).planes[0], whole);
    vmem_copy_latched(page(kClipPage).planes[0], window_bitmap().planes[0], whole);

    if (editor.lineTestMode) {
        for (uint8_t p = 1; p < 3; ++p)
            gfx_copy_plane(lineScratch + uint32_t(planeSize) * p, window_bitmap().planes[0], planeSize, p);
        // The brush preview is taken away from the clean page: it needs the skins too.
        vmem_copy_latched(window_bitmap().planes[0], page(kCleanPage).planes[0], whole);
    }
    ptr_show();

    editor.panelLayout = kLayoutNormal;
    panel_draw(kLayoutNormalFromZoom);
    editor.tool = editor.savedTool;
    tool_gadget_select(editor.tool);
}
