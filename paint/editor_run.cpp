// One use of the editor, from the main screen's click to the way back:
// what every entry sets up, the picture it opens on, and what leaving
// gives back to the main screen.
#include <cstring>

#include "gfx/blit.h"
#include "gfx/display.h"
#include "gfx/planes.h"
#include "movie/frame_store.h"
#include "movie/sheet.h"
#include "movie/working_palette.h"
#include "paint/clips.h"
#include "paint/editor.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/frames.h"
#include "paint/panel.h"
#include "paint/text.h"
#include "paint/tools.h"
#include "paint/zoom.h"
#include "player/player.h"
#include "shell/alerts.h"
#include "shell/geometry.h"
#include "shell/list_display.h"
#include "shell/main_entries.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "shell/pointer_images.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr uint16_t kMainPlayOnce = 3;   // the main screen's play-once button

pc::FarPtr picture_surface() { return editorPicture->bitmap.planes[0]; }

void copy_buffer_to_window(const uint8_t* buffer) {
    for (uint8_t p = 0; p < numPlanes; ++p)
        gfx_copy_plane(buffer + planeOffsets[p], picture_surface(), planeSize, p);
}

void editor_colours_from(uint16_t half) {
    std::memcpy(editorPalette + 8, workingPalette + 8 * half, 8 * sizeof(PaletteEntry));
    editor_palette_load();
}

int new_frame_or_alert() {
    if (frame_new()) return 1;
    editor_alert(kAlertNoMemory);
    return 0;
}

// The picture the editor opens on: the background, the current entry's
// frame, or a new frame. 0 when no new frame could be made.
int load_picture() {
    if (editor.lineTestMode) {
        editor_colours_from(0);
        if (editor.existing) {
            onion_palette_load();
            onion_compose(editor.currentEntry);
        } else {
            if (!new_frame_or_alert()) return 0;
            if (lineScratch) std::memset(lineScratch + planeSize, 0, size_t(planeSize) * 2);
        }
    } else if (backgroundMode) {
        editor_colours_from(1);
        copy_buffer_to_window(backgroundBuffer);
    } else {
        editor_colours_from(0);
        if (editor.existing)
            frame_show(editor.currentEntry);
        else if (!new_frame_or_alert())
            return 0;
    }
    undo_save();
    clean_save();
    return 1;
}

void main_screen_back() {
    main_screen_draw();
}

void leave() {
    editor.planes = editor.savedPlanes;
    editorPicture->bitmap.depth = 3;
    sheet_show_position(editor.currentEntry);
    if (editor.lineTestMode) {
        backgroundMode = 0;
        background_gadget_picture();
    }
    if (editor.clipCarried)
        for (uint8_t p = 0; p < numPlanes; ++p)
            gfx_copy_plane(editorPages[kClipPage].planes[0], clipStore + planeOffsets[p], planeSize, p);
    ptr_set_image(&kArrowImage, 0, 0);
    if (!replayRequested) main_screen_back();
}

}  // namespace

void picture_clear() {
    ptr_hide();
    gfx_fill_window(editorPicture, uint8_t(editor.secondPen & 7));
    gfx_set_planes(picture_surface(), planeSize, 0, 0x08);
    ptr_show();
}

void editor_set_window_pen(uint16_t colour) { win_set_pen(editorPicture, uint8_t(colour)); }

void paint_editor_run(uint16_t existing, int16_t x, int16_t y) {
    editor.existing = existing;
    editor.paletteUndoPending = 0;
    mainWindow->gadgets = nullptr;
    win_to_front(editorPicture);
    editor.panelShown = 1;

    if (editor.lineTestMode && editor.pen > 1) editor.pen = 1;
    // A line test draws on white paper: the window is cleared in secondPen below.
    if (editor.lineTestMode) editor.secondPen = 0;
    mode_gadget_pictures(editor.lineTestMode);

    editor.savedPlanes = editor.planes;
    editor.zoomActive = 0;
    editor.zoomFactor = 4;
    text_state_reset();
    editor.panelLayout = kLayoutNormal;
    brush_cursor_forget();
    // The locator goes with its tool and its gadget's pressed look (F10 can
    // leave with it up): a press must not start the magnifier unasked.
    zoom_locator_put_away(false);
    editor.regionX = editor.regionY = editor.stripTop = 0;
    editor.mouseX = x;
    editor.mouseY = y;
    ptr_set_image(&kCrossHairImage, 6, 6);
    editor.pointerOverPicture = 1;
    editor.exitRequested = 0;
    // The library picture shares the main window's page, which the main
    // screen has drawn over since.
    gfx_clear_planes(libraryPage.planes[0], planeSize, 0, 0x07);
    gfx_set_planes(libraryPage.planes[0], planeSize, 0, 0x08);

    editorPicture->bitmap.depth = 3;
    picture_clear();
    editor_set_window_pen(editor.pen);
    std::memcpy(editorPalette, kEditorInterfaceColours, sizeof kEditorInterfaceColours);

    editor.currentEntry = sheet_position();
    editor.phase = kPhaseIdle;

    if (editor.lineTestMode) backgroundMode = 0;
    background_gadget_picture();

    if (!load_picture()) {
        editor.planes = editor.savedPlanes;
        sheet_show_position(editor.currentEntry);
        main_screen_back();
        ptr_set_image(&kArrowImage, 0, 0);
        ptr_show();
        return;
    }

    panel_draw(kLayoutNormal);
    gadget_set_selected(panel_gadget(kGadCut), editor.clipCarried);
    brush_gadget_select(editor.brushId);
    win_to_front(editorPanel);
    editor.panelShown = 2;
    tool_gadget_select(editor.tool);
    win_mark_active(editorPicture);

    if (editor.lineTestMode) {
        editor.planes = 1;
        editor.secondPen = 0;
        editor.pen = 1;
        editor_set_window_pen(editor.pen);
        onion_palette_load();
        clean_save();
        editorPicture->bitmap.depth = 1;
    } else {
        editorPicture->bitmap.depth = 3;
    }

    if (editor.clipCarried) {
        for (uint8_t p = 0; p < numPlanes; ++p)
            gfx_copy_plane(clipStore + planeOffsets[p], editorPages[kClipPage].planes[0], planeSize, p);
        clip_float(0);
    }

    editor_loop();
    leave();
}

void main_enter_paint_editor(uint16_t id, int16_t x, int16_t y) {
    constexpr uint16_t kBrushGadget = 13;
    if (id == kBrushGadget) {
        backgroundMode = 1;
        if (editor.lineTestMode) editor.lineTestMode = editor.clipCarried = 0;
    } else if (!editor.lineTestMode) {
        editor.lineTestMode = 1;
        editor.clipCarried = 0;
    }
    // A blank entry is filled in place by the new frame: the sheet keeps
    // its length, so its last exposure is never lost.
    replayRequested = 1;
    while (replayRequested) {
        replayRequested = 0;
        const ExposureSheet& s = exposureSheet;
        uint16_t at = sheet_position();
        uint16_t existing = s.count != 0 && at < s.count && s.entries[at] != 0 ? 1 : 0;
        paint_editor_run(existing, x, y);
        if (replayRequested) run_player(main_gadget(kMainPlayOnce), kMsgGadgetUp);
    }
    win_mark_active(mainWindow);
    list_redraw();
}
