// Carrying a clip: laid over the picture at the pointer with secondPen
// transparent, taken away again, stamped, and flipped.
#include "gfx/blit.h"
#include "gfx/vmem.h"
#include "movie/frame_store.h"
#include "paint/clip_state.h"
#include "paint/clips.h"
#include "paint/editor.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/tools.h"
#include "shell/geometry.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr uint16_t kPitch = 40;

pc::FarPtr row_of(const BitMap* b, int16_t row) { return b->planes[0] + uint16_t(row * kPitch); }

// Whole rows of base into the picture window, unless base is the window.
void rows_into_window(const BitMap* base, int16_t from, int16_t to) {
    if (to <= from || base == &editorPicture->bitmap) return;
    vmem_copy_latched(row_of(base, from), row_of(&editorPicture->bitmap, from), uint16_t((to - from) * kPitch));
}

bool floats_with_tool() { return editor.tool == kToolFreehand || editor.tool == kToolLibrary; }

// Reads the picture window's and the panel's messages while they come,
// after a float: a left press is left waiting for the loop, a panel
// message too; moves are dropped, the next float takes the pointer's
// position from its own message.
void drain_after_float() {
    while (true) {
        Message* m = msg_get(editorPicture);
        if (m) {
            if (m->msgClass == kMsgMouseButton) {
                if (m->code == kCodeLeftDown) {
                    editor.phase = kPhasePicturePending;
                    return;
                }
                // Any other button message is not given back: the next
                // event takes its place and it is lost.
                continue;
            }
            uint32_t cls = m->msgClass;
            uint16_t code = m->code;
            msg_reply(m);
            if (cls == kMsgKey && code == kKeyF1) panel_toggle();
            continue;
        }
        editor.phase = msg_get(editorPanel) ? kPhasePanelPending : kPhaseQueuesEmpty;
        return;
    }
}

// A plane of the clip page through the buffer given, changed there and
// written back.
template <typename Change>
void clip_plane_change(Change change) {
    uint8_t* buffer = clipStore;
    pc::FarPtr page = editorPages[kClipPage].planes[0];
    ptr_hide();
    for (uint8_t p = 0; p < numPlanes; ++p) {
        gfx_copy_plane(page, buffer, planeSize, p);
        change(buffer);
        gfx_copy_plane(buffer, page, planeSize, p);
    }
    ptr_show();
}

bool bit(const uint8_t* plane, int row, int x) { return plane[row * kPitch + x / 8] & (0x80 >> (x % 8)); }
void set_bit(uint8_t* plane, int row, int x, bool on) {
    uint8_t m = uint8_t(0x80 >> (x % 8));
    uint8_t& b = plane[row * kPitch + x / 8];
    b = uint8_t(on ? b | m : b & ~m);
}

}  // namespace

void clip_composite(uint8_t key, int16_t sx, int16_t sy, int16_t px, int16_t py, int16_t w, int16_t h, int16_t cx,
                    int16_t cy, const BitMap* base) {
    int16_t rows = int16_t(h - cy), columns = int16_t(w - cx);
    if (rows <= 0 || columns <= 0) return;
    const BitMap* window = &editorPicture->bitmap;
    const BitMap* scratch = &editorPages[kTextPage];
    int16_t bandEnd = int16_t(py + rows);
    ptr_hide();
    if (editor.lineTestMode) {
        gfx_copy_plane(base->planes[0], scratch->planes[0], planeSize, 0);
        gfx_blit(&editorPages[kClipPage], int16_t(sx + cx), int16_t(sy + cy), scratch, px, py, columns, rows,
                 kMintermCopy, kBlitPlaneZero);
    } else {
        vmem_copy_latched(row_of(base, py), row_of(scratch, py), uint16_t(rows * kPitch));
        gfx_blit(&editorPages[kClipPage], int16_t(sx + cx), int16_t(sy + cy), scratch, px, py, columns, rows,
                 kMintermCopy, kBlitAllPlanes);
    }
    rows_into_window(base, 0, py);
    // The key mask needs a plane of scratch memory: the clip store's
    // first plane, which holds nothing while the editor is open (the clip
    // lives in the clip page then). A frame's own mask must not serve:
    // there may be no frame, and its playback would be spoilt.
    gfx_key_composite(row_of(base, py), row_of(scratch, py), row_of(window, py), key, editor.planes,
                      int16_t(screenWidth), rows, clipStore);
    rows_into_window(base, bandEnd, int16_t(screenHeight));
    ptr_show();
}

void clip_remove_float() {
    page_save_rows(0, clip.placeX, clip.placeY, int16_t(clip.placeX + clip.visibleWidth),
                   int16_t(clip.placeY + clip.visibleHeight), kCleanPage);
}

void clip_float(int16_t again) {
    // Only the tools that take the clip away again before they draw may
    // show it floating; with any other it would be stored with the picture.
    if (!editor.clipCarried || !floats_with_tool()) return;
    // A move over the shown panel counts the panel's rows: the clip goes
    // on under the panel rather than jumping to the picture's top.
    if (again && editor.phase == kPhasePanel && editor.mouseY < kEditorPanelHeight)
        editor.mouseY = int16_t(editor.mouseY + int16_t(screenHeight) - kEditorPanelHeight);
    clip_place_at(editor.mouseX, editor.mouseY);
    clip_draw_over(&editorPages[kCleanPage]);
    editor.phase = kPhaseIdle;
    if (again) drain_after_float();
}

void clip_stamp() {
    clip_remove_float();
    page_save_rows(1, clip.placeX, clip.placeY, int16_t(clip.placeX + clip.visibleWidth),
                   int16_t(clip.placeY + clip.visibleHeight), kUndoPage);
    const BitMap* window = &editorPicture->bitmap;
    while (true) {
        picture_wait();
        bool moved = false;
        while (editor.messageClass == kMsgMouseMove) {
            moved = true;
            Message* m = msg_get(editorPicture);
            if (!m) break;
            message_take(m);
        }
        if (moved) {
            // Every stamp stays: each lies over the picture as it now is.
            clip_place_at(editor.mouseX, editor.mouseY);
            clip_draw_over(window);
            if (editor.messageClass == kMsgMouseMove) continue;
        }
        if (editor.messageClass == kMsgMouseButton && editor.messageCode == kCodeLeftUp) {
            clip_place_at(editor.mouseX, editor.mouseY);
            clip_draw_over(window);
            break;
        }
        if (editor.messageClass == kMsgKey && editor.messageCode == kKeyF1) panel_toggle();
    }
    editor.phase = kPhasePicture;
}

void clip_flip_horizontal() {
    if (!editor.clipCarried) return;
    clip_plane_change([](uint8_t* plane) {
        for (int r = clip.sourceY; r < clip.sourceY + clip.height; ++r)
            for (int j = 0; j < clip.width / 2; ++j) {
                int a = clip.sourceX + j, b = clip.sourceX + clip.width - 1 - j;
                bool pa = bit(plane, r, a), pb = bit(plane, r, b);
                set_bit(plane, r, a, pb);
                set_bit(plane, r, b, pa);
            }
    });
    clip_float(0);
}

void clip_flip_vertical() {
    if (!editor.clipCarried) return;
    clip_plane_change([](uint8_t* plane) {
        for (int j = 0; j < clip.height / 2; ++j) {
            uint8_t* a = plane + (clip.sourceY + j) * kPitch;
            uint8_t* b = plane + (clip.sourceY + clip.height - 1 - j) * kPitch;
            for (int i = 0; i < kPitch; ++i) {
                uint8_t t = a[i];
                a[i] = b[i];
                b[i] = t;
            }
        }
    });
    clip_float(0);
}
