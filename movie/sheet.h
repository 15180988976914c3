// The exposure sheet: the movie's play order, a list of frame numbers with
// one entry per exposure, edited in the main screen's list and kept in the
// movie's ".xsh" file.
#pragma once
#include <cstdint>

#include "shell/main_layout.h"

constexpr uint16_t kSheetEntries = 499;  // most entries a sheet holds; also the highest frame number
constexpr uint16_t kListPageRows = 16;   // rows of the list page
constexpr int16_t kNoGadget = -1;        // an edit ended by a key

struct ExposureSheet {
    uint16_t entries[kSheetEntries];  // frame numbers in play order; 0 = a blank entry
    uint16_t count;                   // entries in use; entries from count on are 0
    uint16_t top;                     // entry shown in the list's first row
    uint16_t row;                     // selected row of the list page, 0..15
    uint16_t highestFrame;            // highest frame number handed out so far
    char moviePath[61];               // drive, folder and movie name without extension
    uint16_t sheetOpened;             // set by sheet_clear when a sheet file was opened
};

extern ExposureSheet exposureSheet;

// An empty sheet, no movie named, no header remembered (start of a run).
void sheet_init();

// The current position top + row; count is the append place.
uint16_t sheet_position();

void sheet_clear();

// Read / write base path + ".xsh". 1 on success. A failed read has been
// reported to the user; a failed write is the caller's to report.
uint16_t sheet_read(const char* basePath);
uint16_t sheet_write(const char* basePath);
// The same sheet file written under a name of its own (a save's temporary).
uint16_t sheet_write_file(const char* name);

// The writer gives back the uninterpreted header bytes of the last sheet
// file read; this forgets them (they are written as zeros again).
void sheet_header_forget();

void sheet_insert_blank();

// Remove the entry at the current position; 0 when the user kept it.
uint16_t sheet_delete_current(uint16_t release);

// Result codes of sheet_commit_edit.
enum : uint16_t {
    kCommitRefused = 0,      // the edit goes on
    kCommitStored = 1,
    kCommitUnchanged = 2,
    kCommitEmptyGadget = 3,  // empty text, ended by gadget 13
    kCommitEmptyAppend = 4,  // empty text at the append place
};
// The gadget that ends an empty edit without storing it: the paint editor's.
constexpr int16_t kCommitGadget = kPaintEditorId;

// Store the number typed into the current row (`text`: up to three digits).
uint16_t sheet_commit_edit(const char* text, int16_t gadgetId);

void sheet_show_position(uint16_t index);
void sheet_clamp_row(int value);
