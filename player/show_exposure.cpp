// Showing one exposure: the frame goes into the page that is not on show,
// then the display switches to that page between two retraces, so the
// picture changes in one step and never while it is being drawn.
#include "gfx/bitmap.h"
#include "gfx/blit.h"
#include "gfx/display.h"
#include "gfx/planes.h"
#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "paint/editor_buffers.h"
#include "player/player.h"
#include "shell/frame_screen.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr uint8_t kFramePlanes = 3;
constexpr uint8_t kMaskPlane = 0x08;

// A blank exposure, or a frame that has no store, shows the background
// with nothing over it.
void show_background_alone(const BitMap* page) {
    if (backgroundBuffer) {
        for (uint8_t i = 0; i < kFramePlanes; ++i)
            gfx_copy_plane(backgroundBuffer + kPlaneBytes * i, page->planes[0], kPlaneBytes, i);
    } else {
        gfx_clear_planes(page->planes[0], kPlaneBytes, 0, 0x07);
    }
    gfx_set_planes(page->planes[0], kPlaneBytes, 0, kMaskPlane);
}

}  // namespace

void show_exposure(uint16_t page_flag, int16_t index) {
    display_page = display_page != 0 ? 0 : page_flag;
    const BitMap* page = &framePages[display_page];

    gfx_wait_retrace_start();
    if (!playing) ptr_hide();

    // The pointer code stays off the adapter while the frame is copied; a
    // move in the meantime is only noted.
    PointerState& pointer = ptr_state();
    pointer.busy = 1;
    uint16_t frame = index >= 0 && index < int16_t(exposureSheet.count) ? exposureSheet.entries[index] : 0;
    FrameRecord& r = frameTable[frame];
    if (frame != 0 && r.method)
        r.method->show(page, &r.data, &r.mask, r.method->page);
    else
        show_background_alone(page);
    pointer.busy = 0;

    if (!playing) {
        ptr_show();
    } else if (pointer.movedWhileBusy) {
        // The pointer missed a move while the frame was copied: draw it
        // where it is now.
        pointer.movedWhileBusy = 0;
        ptr_hide();
        ptr_show();
    }

    frameScreen->bitmap.planes[0] = page->planes[0];
    auto shown = uint8_t(gfx_page_of(page->planes[0]));
    win_layer().rememberedPage = shown;
    gfx_wait_retrace_end();
    gfx_show_page(shown);
    if (win_layer().pointerAbovePanel) ptr_set_page(shown);
}
