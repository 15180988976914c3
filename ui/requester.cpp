/*
 * Opens a box inside a window by lending it the window itself: the window's geometry and gadget
 * list are put aside and replaced by the requester's, so the ordinary drawing routines and hit
 * rectangles work on the box. The display rows it will cover are copied away before it is painted.
 * Closing reverses this, pixels first and geometry second.
 */
#include "ui/requester.h"

#include "gfx/bitmap.h"
#include "gfx/draw.h"
#include "gfx/vmem.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

// The covered rows wait in the last rows of page 0's 200-row area, below
// the split panel that page 0 holds while one is shown.
pc::FarPtr save_address(const Requester* requester) {
    // The address depends on the height, so that must not change between opening and closing.
    return pc::FarPtr{kDisplaySeg, uint16_t(kPlaneBytes - kRowPitch * requester->height)};
}

pc::FarPtr window_row(const Window* window) {
    return window->bitmap.planes[0] + uint16_t(window->top * kRowPitch);
}

void set_hit_rect(Window* window) {
    int16_t x1 = int16_t(window->left + window->width), y1 = int16_t(window->top + window->height);
    // The slot table and the window each hold a copy of the rectangle, and both must follow every
    // change of geometry.
    WindowSlot* slot = win_layer().slots[window->slot];
    slot->x0 = window->left;
    slot->y0 = window->top;
    slot->x1 = x1;
    slot->y1 = y1;
    window->hitX0 = window->left;
    window->hitY0 = window->top;
    window->hitX1 = x1;
    window->hitY1 = y1;
}

}  // namespace

int req_open(Requester* requester, Window* window) {
    if (!requester) return 0;
    pc::FarPtr save = save_address(requester);

    ++window->requesterCount;
    window->savedGadgets = window->gadgets;
    window->savedLeft = window->left;
    window->savedTop = window->top;
    window->savedWidth = window->width;
    window->savedHeight = window->height;
    window->requester = requester;
    window->gadgets = requester->gadgets;

    window->left = int16_t(window->left + requester->left);
    window->top = int16_t(window->top + requester->top);
    window->width = requester->width;
    window->height = requester->height;

    ptr_hide();
    // Whole rows are saved, not just the box's width. This has to follow the change of top and
    // height, which choose the rows, and come before the fill.
    vmem_copy_latched(window_row(window), save, uint16_t(window->bitmap.bytesPerRow * window->height));
    set_hit_rect(window);
    requester->window = window;
    requester->bitmap = &window->bitmap;

    gfx_fill_rect(&window->bitmap, window->left, window->top, int16_t(window->left + window->width - 1),
                  int16_t(window->top + window->height - 1), requester->background);
    if (requester->gadgets) gad_refresh(requester->gadgets, window, requester, -1);
    // The same zero offsets mean different origins: labels count from the surface's corner, the
    // border from the window's, which is now the requester's.
    draw_text_labels(window, requester->text, 0, 0);
    draw_border(window, requester->border, 0, 0);
    ptr_show();
    ++win_layer().openRequesters;
    return 1;
}

void req_close(Requester* requester, Window* window) {
    // A repeated close stops here, so the counts are not lowered twice.
    if (!requester || window->requester != requester) return;
    ptr_hide();
    // Must run while the window still has the requester's top and height, or the saved rows would
    // land elsewhere.
    vmem_copy_latched(save_address(requester), window_row(window),
                      uint16_t(window->bitmap.bytesPerRow * window->height));
    ptr_show();

    window->requester = nullptr;
    window->gadgets = window->savedGadgets;
    window->left = window->savedLeft;
    window->top = window->savedTop;
    window->width = window->savedWidth;
    window->height = window->savedHeight;
    set_hit_rect(window);

    --window->requesterCount;
    requester->bitmap = nullptr;
    requester->window = nullptr;
    --win_layer().openRequesters;
}
