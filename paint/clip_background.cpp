// A background picture from a ".BKG" file, loaded over the background
// being edited with its eight colours; undo gives back the old picture
// and the old colours.
#include "files/editor_files.h"
#include "files/paths.h"
#include "gfx/display.h"
#include "gfx/planes.h"
#include "iff/picture.h"
#include "movie/frame_store.h"
#include "movie/working_palette.h"
#include "paint/clip_state.h"
#include "paint/clips.h"
#include "paint/editor.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/text.h"
#include "paint/tools.h"
#include "paint/zoom.h"
#include "shell/geometry.h"
#include "shell/main_layout.h"
#include "shell/pointer_images.h"
#include "ui/pointer.h"
#include "ui/window.h"

#include <cstring>

namespace {

constexpr uint16_t kPicturePlanes = 3;

pc::FarPtr picture_surface() { return editorPicture->bitmap.planes[0]; }

// The file's picture into the window; its colours are taken only once
// the whole picture has been read, so a damaged file changes none.
int background_read() {
    char path[kBuiltPathSize + 8];
    const BitMap* window = &editorPicture->bitmap;
    if (!editor_picture_ask("BKG", window, path, int(sizeof path))) return 0;
    if (!read_picture(path, 0, window, kPicturePlanes)) return 0;
    palette_from_map(1);
    std::memcpy(editorPalette + 8, workingPalette + 8, 8 * sizeof(PaletteEntry));
    return 1;
}

}  // namespace

void paint_background_load() {
    if (editor.tool == kToolText) text_cursor_erase();
    if (editor.zoomLocator) {
        zoom_locator_draw(editor.locatorX, editor.locatorY);
        zoom_locator_put_away(true);
    }
    ptr_set_image(&kArrowImage, 0, 0);
    if (editor.clipCarried) page_save_rows(0, 0, 0, int16_t(screenWidth), int16_t(screenHeight), kCleanPage);
    undo_save();
    clean_save();
    ptr_hide();
    gfx_clear_planes(picture_surface(), planeSize, 0, 0x0F);
    ptr_show();
    gfx_set_palette(kMainPalette, 16);
    win_to_front(editorPicture);

    palette_undo_before_load();
    if (background_read()) {
        palette_undo_after_load();
    } else {
        page_save_rows(0, 0, 0, int16_t(screenWidth), int16_t(screenHeight), kUndoPage);
    }
    editor_file_dialog_close();

    editor_palette_load();
    ptr_hide();
    gfx_set_planes(picture_surface(), planeSize, 0, 0x08);
    ptr_show();
    clean_save();
    ptr_set_image(&kCrossHairImage, 6, 6);
    win_to_front(editorPanel);
    editor.panelShown = 2;
    text_tool_resume(1);
}
