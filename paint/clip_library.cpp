// The clip library: a full-screen picture of clips loaded from a ".CLP"
// file into a display page of its own, shown in the picture window with
// a panel of three gadgets, cut from like a picture and left again.
#include <cstring>

#include "files/editor_files.h"
#include "files/file_requester.h"
#include "files/paths.h"
#include "files/requester_state.h"
#include "gfx/blit.h"
#include "gfx/display.h"
#include "gfx/planes.h"
#include "gfx/vmem.h"
#include "iff/picture.h"
#include "movie/frame_store.h"
#include "paint/clip_state.h"
#include "paint/clips.h"
#include "paint/editor.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/frames.h"
#include "paint/frames_onion.h"
#include "paint/panel.h"
#include "paint/tools.h"
#include "paint/zoom.h"
#include "shell/alerts.h"
#include "shell/geometry.h"
#include "shell/main_layout.h"
#include "shell/pointer_images.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr uint16_t kPicturePlanes = 3;

pc::FarPtr picture_surface() { return editorPicture->bitmap.planes[0]; }

void library_show() {
    ptr_hide();
    if (editor.lineTestMode)
        library_line_test_view();
    else
        vmem_copy_latched(libraryPage.planes[0], picture_surface(), planeSize);
    ptr_show();
}

void pages_from_window() {
    undo_save();
    clean_save();
}

void copy_buffer_to_window(const uint8_t* buffer) {
    for (uint8_t p = 0; p < numPlanes; ++p) gfx_copy_plane(buffer + planeOffsets[p], picture_surface(), planeSize, p);
}

// The body is read into the undo page first, which is saved afresh once
// the library shows: a file that breaks off halfway leaves the library as
// it was, rather than half of it overwritten.
void library_read(const char* path) {
    const BitMap* staging = &editorPages[kUndoPage];
    if (!read_picture(path, 0, staging, kPicturePlanes)) return;
    ptr_hide();
    for (uint8_t p = 0; p < kPicturePlanes; ++p)
        gfx_copy_plane(staging->planes[0], libraryPage.planes[0], planeSize, p);
    ptr_show();
}

void editor_colours_load() {
    if (editor.lineTestMode)
        onion_palette_load();
    else
        editor_palette_load();
}

}  // namespace

int editor_picture_ask(const char* extension, const BitMap* dest, char* path, int pathSize) {
    char filter[8] = ".";
    std::strncat(filter, extension, 4);
    ptr_set_image(&kArrowImage, 0, 0);
    editor_file_dialog_open(filter);
    // The name is typed into the requester: the keys must reach its
    // window, not the panel whose gadget opened it.
    win_mark_active(editorPicture);
    int chosen = file_requester_run(requesterState, editorPicture);
    int ok = 0;
    if (chosen) {
        if (!editor_file_path(requesterState, extension, path, size_t(pathSize))) {
            // A name that cannot be a file of this folder is not there.
            editor_alert(kAlertNoPicture);
        } else if (PictureHeader* h = read_picture(path, 1, dest, kPicturePlanes)) {
            if (h->w != screenWidth || h->h < screenHeight)
                editor_alert(kAlertWrongSize);
            else if (h->nPlanes != kPicturePlanes)
                editor_alert(kAlertWrongColours);
            else
                ok = 1;
        }
    }
    // Alerts of the reading that follows still give the screen back to
    // the picture; the caller closes the dialog.
    return ok;
}

void library_enter() {
    editor.libraryMode = 1;
    if (!editor.clipCarried) editor.clipToolArmed = 0;
    clip.savedLayout = editor.panelLayout;
    // The locator goes with the panel it was raised from (the gadget
    // handler has taken its rectangle away).
    if (editor.zoomLocator) zoom_locator_put_away(true);
    clip.savedTool = editor.tool;
    editor.tool = kToolLibrary;

    if (backgroundMode && !editor.lineTestMode) {
        for (uint8_t p = 0; p < numPlanes; ++p)
            gfx_copy_plane(picture_surface(), backgroundBuffer + planeOffsets[p], planeSize, p);
    } else {
        frame_store(editor.currentEntry);
    }
    library_show();
    panel_draw(kLayoutLibrary);
    pages_from_window();
    gadget_set_selected(panel_gadget(kGadLibraryCut), editor.clipCarried);
}

void library_load() {
    ptr_hide();
    gfx_clear_planes(picture_surface(), planeSize, 0, 0x0F);
    ptr_show();
    gfx_set_palette(kMainPalette, 16);
    win_to_front(editorPicture);
    uint8_t depth = editorPicture->bitmap.depth;
    editorPicture->bitmap.depth = 3;

    char path[kBuiltPathSize + 8];
    if (editor_picture_ask("CLP", &libraryPage, path, int(sizeof path))) library_read(path);
    editor_file_dialog_close();
    ptr_set_image(&kCrossHairImage, 6, 6);

    editorPicture->bitmap.depth = depth;
    library_show();
    win_to_front(editorPanel);
    editor.panelShown = 2;
    editor_colours_load();
    pages_from_window();
}

void library_leave() {
    if (backgroundMode && !editor.lineTestMode) {
        ptr_hide();
        copy_buffer_to_window(backgroundBuffer);
        ptr_show();
    } else {
        frame_show(editor.currentEntry);
    }
    pages_from_window();
    if (editor.clipCarried)
        editor.tool = kToolFreehand;
    else if (clip.savedTool == kToolCut || clip.savedTool == kToolLibraryCut)
        editor.tool = kToolFreehand;
    else
        editor.tool = clip.savedTool;
    panel_draw(uint8_t(clip.savedLayout));
    tool_gadget_select(editor.tool);
    gadget_set_selected(panel_gadget(kGadCut), editor.clipCarried);
    editor.libraryMode = 0;
}
