// The frame / background switch and the line-test switch.
#include "gfx/blit.h"
#include "movie/frame_store.h"
#include "movie/sheet.h"
#include "movie/working_palette.h"
#include "paint/editor.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/frames.h"
#include "paint/panel.h"
#include "paint/tools.h"
#include "shell/geometry.h"
#include "shell/main_loop.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr uint16_t kNoMemoryAlert = 0;  // "No memory available."
constexpr int kFrameColours = 0, kBackgroundColours = 8, kPictureColours = 8;

pc::FarPtr window_surface() { return editorPicture->bitmap.planes[0]; }

void copy_colours(PaletteEntry* to, const PaletteEntry* from) {
    for (int k = 0; k < kPictureColours; ++k) to[k] = from[k];
}

void background_to_window() {
    for (uint8_t p = 0; p < numPlanes; ++p)
        gfx_copy_plane(backgroundBuffer + planeOffsets[p], window_surface(), planeSize, p);
}
void window_to_background() {
    for (uint8_t p = 0; p < numPlanes; ++p)
        gfx_copy_plane(window_surface(), backgroundBuffer + planeOffsets[p], planeSize, p);
    movieInUse = 1;
}

void toggle_background_mode() {
    backgroundMode = uint16_t(!backgroundMode);
    background_gadget_picture();
}

// The picture on show is a new one: the brush preview, a carried clip and
// undo must not bring back the one before it.
void picture_changed() {
    undo_save();
    clean_save();
    editor.paletteUndoPending = 0;
}

}  // namespace

void background_switch() {
    ptr_hide();
    toggle_background_mode();
    if (editor.lineTestMode) {
        // Lines drawn since the last store would vanish with the recomposition.
        frame_store(editor.currentEntry);
        onion_palette_load();
        onion_compose(editor.currentEntry);
    } else if (backgroundMode) {
        frame_store(editor.currentEntry);
        background_to_window();
        copy_colours(editorPalette + kPictureColours, workingPalette + kBackgroundColours);
    } else {
        window_to_background();
        // A blank entry has no frame to show: it gets a new one, as the append place does.
        const uint16_t at = editor.currentEntry;
        const bool onFrame = at < exposureSheet.count && exposureSheet.entries[at] != 0;
        if (!onFrame && !frame_new()) {
            // No frame to go to: the background stays on show, and in force.
            toggle_background_mode();
            ptr_show();
            editor_alert(kNoMemoryAlert);
            return;
        }
        frame_show(editor.currentEntry);
        copy_colours(workingPalette + kBackgroundColours, editorPalette + kPictureColours);
        copy_colours(editorPalette + kPictureColours, workingPalette + kFrameColours);
    }
    editor_palette_load();
    panel_draw(kLayoutNormal);
    ptr_show();
    picture_changed();
}

void line_test_switch() {
    if (!editor.lineTestMode && backgroundMode) return;
    ptr_hide();
    frame_store(editor.currentEntry);
    const bool entering = !editor.lineTestMode;
    editor.planes = entering ? 1 : 3;
    // The gadgets' pictures are those of the mode being entered.
    editor.lineTestMode = entering;
    mode_gadget_pictures(entering);
    if (entering) {
        editor.secondPen = 0;
        editor.pen = 1;
        onion_palette_load();
    } else {
        // The frame colours come back in place of the onion skins'.
        copy_colours(editorPalette + kPictureColours, workingPalette + kFrameColours);
        editor_palette_load();
    }
    if (backgroundMode) toggle_background_mode();
    frame_show(editor.currentEntry);
    ptr_show();
    picture_changed();
    panel_draw(kLayoutNormal);
    if (editor.clipCarried) {
        editor.clipCarried = 0;
        gadget_set_selected(panel_gadget(kGadCut), 0);
    }
    editorPicture->bitmap.depth = entering ? 1 : 3;
}
