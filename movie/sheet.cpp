/*
 * Keeps the sheet and its selection, stored as first visible entry plus row.
 */
#include "movie/sheet.h"

#include <cstring>

#include "shell/list_display.h"

ExposureSheet exposureSheet;

void sheet_init() {
    std::memset(&exposureSheet, 0, sizeof exposureSheet);
    sheet_header_forget();
}

uint16_t sheet_position() { return uint16_t(exposureSheet.top + exposureSheet.row); }

// Frames must be freed before this: frames_free_all walks the entries up to count, which becomes 0
// here.
void sheet_clear() {
    ExposureSheet& s = exposureSheet;
    s.sheetOpened = 1;
    s.moviePath[0] = 0;
    s.count = s.top = s.row = 0;
    list_redraw();
}

void sheet_insert_blank() {
    ExposureSheet& s = exposureSheet;
    if (s.count >= kSheetEntries) {
        s.count = kSheetEntries;
        return;
    }
    uint16_t pos = sheet_position();
    if (pos > s.count) return;
    // Runs from the end down so no entry is overwritten before it has moved.
    for (uint16_t i = s.count; i > pos; --i) s.entries[i] = s.entries[i - 1];
    s.entries[pos] = 0;
    ++s.count;
}

void sheet_show_position(uint16_t index) {
    ExposureSheet& s = exposureSheet;
    if (index < s.top) s.top = index;
    // Index 20 with top 0 gives top 5 and row 15, the last row.
    if (index >= s.top + kListPageRows) s.top = uint16_t(index - (kListPageRows - 1));
    s.row = uint16_t(index - s.top);
}

void sheet_clamp_row(int value) {
    if (value < 0) value = 0;
    if (value > kListPageRows - 1) value = kListPageRows - 1;
    exposureSheet.row = uint16_t(value);
}
