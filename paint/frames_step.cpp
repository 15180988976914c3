// Stepping to the previous or next different frame, and the new-frame
// action of the panel and F3.
#include "movie/sheet.h"
#include "paint/editor.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/frames.h"
#include "paint/frames_walk.h"
#include "paint/panel.h"
#include "ui/pointer.h"

namespace {

constexpr uint16_t kNoMemoryAlert = 0;  // "No memory available."

// Frames are stepped through and made while a frame is edited: in frame
// mode, or in line-test mode whatever plane 2 shows.
bool editing_frames() { return editor.lineTestMode || !backgroundMode; }

}  // namespace

void frame_step(int16_t direction) {
    if (exposureSheet.count == 0 || !editing_frames()) return;
    ptr_hide();
    frame_store(editor.currentEntry);
    // A sheet of one frame (and blanks) has nowhere else to go: the entry stays.
    const uint16_t here = editor.currentEntry;
    const uint16_t frame = here < kSheetEntries ? exposureSheet.entries[here] : 0;
    int16_t next = sheet_walk(here, direction < 0 ? -1 : 1, here, frame, frame);
    if (next != kNoEntry) editor.currentEntry = uint16_t(next);
    frame_show(editor.currentEntry);
    frame_number_draw();
    ptr_show();
    undo_save();
    clean_save();
}

void frame_new_action() {
    if (!editing_frames()) return;
    ptr_hide();
    frame_store(editor.currentEntry);
    if (!frame_new()) {
        // The user answers the alert with the pointer.
        ptr_show();
        editor_alert(kNoMemoryAlert);
        ptr_hide();
    }
    frame_show(editor.currentEntry);
    ptr_show();
    undo_save();
    clean_save();
    frame_number_draw();
}
