// One-step undo: the picture and the undo page change places, so a second
// undo brings back what the first took away. After a background was
// loaded, its colours change places with the old ones as well.
#include <cstring>

#include "gfx/vmem.h"
#include "movie/frame_store.h"
#include "movie/working_palette.h"
#include "paint/editor.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/tools.h"
#include "shell/geometry.h"
#include "ui/pointer.h"
#include "ui/window.h"

PaletteEntry paletteUndo[2][8];
uint16_t paletteUndoSlot = 0;

void palette_undo_before_load() {
    paletteUndoSlot = 0;
    std::memcpy(paletteUndo[0], workingPalette + 8, sizeof paletteUndo[0]);
}

void palette_undo_after_load() {
    editor.paletteUndoPending = 1;
    std::memcpy(paletteUndo[1], workingPalette + 8, sizeof paletteUndo[1]);
    paletteUndoSlot = 0;
}

void palette_undo_step() {
    std::memcpy(workingPalette + 8, paletteUndo[paletteUndoSlot], sizeof paletteUndo[0]);
    std::memcpy(editorPalette + 8, paletteUndo[paletteUndoSlot], sizeof paletteUndo[0]);
    paletteUndoSlot = uint16_t(paletteUndoSlot ^ 1);
    editor_palette_load();
}

void undo_swap() {
    ptr_hide();
    clean_save();
    if (editor.paletteUndoPending) palette_undo_step();
    page_save_rows(0, 0, 0, int16_t(screenWidth), int16_t(screenHeight), kUndoPage);
    vmem_copy_latched(editorPages[kCleanPage].planes[0], editorPages[kUndoPage].planes[0], planeSize);
    clean_save();
    ptr_show();
    win_mark_active(editorPicture);
}
