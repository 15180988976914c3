// Editing the sheet from the list: deleting an entry and storing a typed
// number, with the frames' use counts following every change.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "movie/beep.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "shell/alerts.h"
#include "shell/list_display.h"
#include "shell/main_window.h"

namespace {

// Where the question about a frame's last exposure is shown.
constexpr int16_t kLastExposureX = 94, kLastExposureY = 70;

// The entry at a position; the append place and everything after it are blank.
uint16_t entry_at(uint16_t pos) { return pos < kSheetEntries ? exposureSheet.entries[pos] : 0; }

// One exposure of `frame` goes. When it was the last, the user is asked
// whether the frame may go too: 0 when the user keeps it (the count is as
// before), 1 otherwise (the frame is freed when it has no exposure left).
uint16_t release_exposure(uint16_t frame) {
    FrameRecord& r = frameTable[frame];
    if (--r.useCount != 0) return 1;
    if (!ask_yes_no(mainWindow, kLastExposureX, kLastExposureY)) {
        ++r.useCount;
        return 0;
    }
    frame_free(frame);
    return 1;
}

}  // namespace

uint16_t sheet_delete_current(uint16_t release) {
    ExposureSheet& s = exposureSheet;
    uint16_t pos = sheet_position();
    if (pos >= s.count) return 1;
    uint16_t frame = s.entries[pos];
    if (release != 0) {
        if (frame != 0 && !release_exposure(frame)) return 0;
    } else if (frame != 0 && frameTable[frame].useCount != 0) {
        // A refused edit removes only a blank entry.
        return 1;
    }
    for (uint16_t i = pos; i + 1 < kSheetEntries; ++i) s.entries[i] = s.entries[i + 1];
    s.entries[kSheetEntries - 1] = 0;
    --s.count;
    return 1;
}

uint16_t sheet_commit_edit(const char* text, int16_t gadgetId) {
    ExposureSheet& s = exposureSheet;
    uint16_t pos = sheet_position();
    bool append = pos == s.count;
    if (text[0] == 0) {
        if (gadgetId == kCommitGadget) return kCommitEmptyGadget;
        if (append) return kCommitEmptyAppend;
        refusal_beep();
        return kCommitRefused;
    }

    uint16_t current = entry_at(pos);
    char own[8] = {};  // entries stay below 500: three digits at most
    std::snprintf(own, sizeof own, "%u", unsigned(current));
    if (std::strcmp(text, own) == 0) return kCommitUnchanged;

    // Only frames that the sheet already shows can be typed.
    long v = std::strtol(text, nullptr, 10);
    uint16_t k = 0;
    while (k < s.count && s.entries[k] != v) ++k;
    if (k == s.count) {
        refusal_beep();
        return kCommitRefused;
    }
    // A full sheet has no room at its append place.
    if (append && s.count >= kSheetEntries) {
        refusal_beep();
        return kCommitRefused;
    }

    if (!append && current != 0 && !release_exposure(current)) {
        // The row goes back to the entry's own number, still in editing.
        std::memcpy(editBuffer, own, sizeof editBuffer);
        std::memcpy(rowText[s.row], own, sizeof rowText[s.row]);
        row_draw_editing(int16_t(s.row), own + std::strlen(own) - 1);
        return kCommitRefused;
    }
    s.entries[pos] = uint16_t(v);
    ++frameTable[v].useCount;
    if (append) ++s.count;
    return kCommitStored;
}
