// Editing the exposure sheet in the list: a click picks the row, digits
// are typed into it, and the row is committed when the user moves on
// (Enter, the arrows, Delete, or a click anywhere).
#include <cstring>

#include "movie/beep.h"
#include "movie/sheet.h"
#include "shell/list_display.h"
#include "shell/main_loop.h"
#include "ui/gadget.h"

namespace {

enum : uint16_t {
    kKeyBackspace = 8,
    kKeyEnter = 13,
    kKeyUp = 0x148,
    kKeyDown = 0x150,
    kKeyDelete = 0x153,
};

constexpr size_t kDigits = 3;

ExposureSheet& sheet() { return exposureSheet; }

// The last character of a row's text, as the cursor cell shows it; an
// empty text gives the empty cursor.
const char* last_char(const char* text) {
    size_t n = std::strlen(text);
    return n ? text + n - 1 : text;
}

// Row r of the page takes the edit: its number into the buffer, the last
// digit in the cursor cell.
void edit_row(int16_t r) { row_draw_editing(r, last_char(rowText[r])); }

// The append place takes the edit: nothing typed yet.
void edit_empty_row(int16_t r) {
    rowText[r][0] = '\0';
    row_draw_editing(r, "");
}

// After a move: the entry now selected, or the append place.
void edit_current() {
    auto r = int16_t(sheet().row);
    if (sheet_position() < sheet().count)
        edit_row(r);
    else
        edit_empty_row(r);
}

void type_digit(char digit) {
    size_t n = std::strlen(editBuffer);
    if (digit == '0' && n == 0) return;  // no leading zeros
    if (n < kDigits) {
        editBuffer[n] = digit;
        editBuffer[n + 1] = '\0';
    } else {
        editBuffer[kDigits - 1] = digit;
    }
    auto r = int16_t(sheet().row);
    std::strcpy(rowText[r], editBuffer);
    const char cursor[2] = {digit, '\0'};
    row_draw_editing(r, cursor);
}

void rub_out() {
    size_t n = std::strlen(editBuffer);
    if (n == 0) return;
    editBuffer[n - 1] = '\0';
    auto r = int16_t(sheet().row);
    std::strcpy(rowText[r], editBuffer);
    row_draw_editing(r, last_char(editBuffer));
}

// Enter stores the typed number and opens a new entry after it; on an
// unchanged entry it opens a new entry before it.
void enter() {
    ExposureSheet& s = sheet();
    if (s.count >= kSheetEntries) {
        refusal_beep();
        return;
    }
    uint16_t result = sheet_commit_edit(editBuffer, kNoGadget);
    if (result == kCommitRefused || result == kCommitEmptyAppend) return;
    if (result == kCommitStored && sheet_position() < s.count) {
        if (s.row == kListPageRows - 1)
            ++s.top;
        else
            ++s.row;
    }
    sheet_insert_blank();
    list_redraw();
    edit_empty_row(int16_t(s.row));
}

void move_up() {
    ExposureSheet& s = sheet();
    if (sheet_commit_edit(editBuffer, kNoGadget) == kCommitRefused) return;
    if (s.row > 0) {
        row_draw_normal();
        --s.row;
    } else if (s.top > 0) {
        --s.top;
        list_redraw();
    } else {
        return;
    }
    edit_row(int16_t(s.row));
}

void move_down() {
    ExposureSheet& s = sheet();
    if (sheet_commit_edit(editBuffer, kNoGadget) == kCommitRefused) return;
    if (sheet_position() < s.count) {
        if (s.row == kListPageRows - 1) {
            ++s.top;
            list_redraw();
        } else {
            row_draw_normal();
            ++s.row;
        }
    }
    edit_current();
}

void delete_entry() {
    ExposureSheet& s = sheet();
    if (s.count != 0 && sheet_position() < s.count) {
        sheet_delete_current(sheet_commit_edit(editBuffer, kNoGadget));
        list_redraw();
    }
    edit_current();
}

}  // namespace

void list_row_pick(MainLoopState& s) {
    ExposureSheet& sh = sheet();
    int16_t r = list_row_at(s.y);
    uint16_t at = uint16_t(sh.top + r);
    if (at < sh.count) {
        row_draw_normal();
        edit_row(r);
    } else if (at == sh.count) {
        rowText[r][0] = '\0';
        row_draw_normal();
        row_draw_editing(r, "");
    } else {
        // Below the append place: the click is ignored.
        s.editing = 0;
        return;
    }
    sh.row = uint16_t(r);
    s.pickRow = 0;
    info_boxes_draw();
}

void list_edit_end(MainLoopState& s) {
    if (sheet_commit_edit(editBuffer, int16_t(s.gadget->id)) == kCommitRefused) return;
    row_draw_normal();
    list_redraw();
    s.pickRow = 1;
    s.editing = 0;
    s.fetch = 0;
}

void main_edit_key(Gadget*, uint16_t code) {
    if (code >= '0' && code <= '9') {
        type_digit(char(code));
        return;
    }
    switch (code) {
        case kKeyBackspace: rub_out(); break;
        case kKeyEnter: enter(); break;
        case kKeyUp: move_up(); break;
        case kKeyDown: move_down(); break;
        case kKeyDelete: delete_entry(); break;
        default: break;
    }
    info_boxes_draw();
}
