#include "shell/list_display.h"

#include <cstdio>
#include <cstring>

#include "movie/sheet.h"
#include "shell/geometry.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

char rowText[kRowRecords][4];
TextLabel rowLabels[kRowRecords];
int16_t rowTop[kRowRecords];
char editBuffer[4];

namespace {

constexpr int16_t kFirstRowTop = 19;
constexpr int16_t kRowHeight = 10;
// The first row's top as the layout keeps it (before the layout offset).
constexpr int16_t kStoredFirstRowTop = 54;

constexpr int16_t kListX = 48;  // the list column's left edge
constexpr int16_t kListTop = 15;
constexpr int16_t kTextX = 51;  // the first of a row's three character cells
constexpr int16_t kCursorX = 67;  // the third: where typing shows

constexpr uint8_t kTextPen = 5, kSelectedPen = 3;
constexpr uint8_t kBarPen = 3, kEditBarPen = 1;

constexpr int16_t kBoxTop = 148;
constexpr int16_t kFrameBoxX = 170, kFrameTextX = 175;
constexpr int16_t kPositionBoxX = 208, kPositionTextX = 213;

// The bar behind a row: its colour is set before each drawing.
Image rowBar{0, 0, 30, 10, 3, nullptr, 0, kBarPen, nullptr};
const Image numberBox{0, 0, 32, 9, 3, nullptr, 0, 1, nullptr};
const Image listColumn{0, 0, 30, 166, 3, nullptr, 0, 3, nullptr};

ExposureSheet& sheet() { return exposureSheet; }

// The entry at a position; the append place and everything after it are blank.
uint16_t entry_at(uint16_t pos) { return pos < sheet().count ? sheet().entries[pos] : 0; }

// A blank entry shows no number.
void set_number(char* text, uint16_t frame) {
    if (frame == 0)
        text[0] = 0;
    else
        std::snprintf(text, 4, "%u", unsigned(frame) % 1000u);  // numbers stay below 500
}

void set_text(char* text, const char* from) {
    char copy[4] = {};
    for (int i = 0; i < 3 && from[i]; ++i) copy[i] = from[i];
    std::memcpy(text, copy, 4);
}

void draw_bar(int16_t r, uint8_t colour) {
    rowBar.planeOnOff = colour;
    draw_image(mainWindow, &rowBar, kListX, rowTop[r]);
}

// Right-aligned in the row's three cells.
int16_t aligned(int16_t left, const char* text) { return int16_t(left + (3 - int16_t(std::strlen(text))) * 8); }

void draw_text(int16_t r, int16_t x) { draw_text_labels(mainWindow, &rowLabels[r], x, rowTop[r]); }

void draw_row_text(int16_t r) { draw_text(r, aligned(kTextX, rowText[r])); }

void draw_number(int16_t x, const char* text) {
    set_text(rowText[kNumberLabel], text);
    draw_text_labels(mainWindow, &rowLabels[kNumberLabel], x, kBoxTop);
}

}  // namespace

void list_rows_init() {
    for (int i = 0; i < kRowRecords; ++i) {
        rowTop[i] = int16_t(kFirstRowTop + kRowHeight * i);
        std::memset(rowText[i], 0, sizeof rowText[i]);
        rowLabels[i] = TextLabel{kTextPen, kBarPen, 0, 0, 1, nullptr, rowText[i], nullptr};
    }
}

void list_rows_draw() {
    ptr_hide();
    const ExposureSheet& s = sheet();
    uint16_t end = uint16_t(s.top + kListRows) < s.count ? uint16_t(s.top + kListRows) : s.count;
    for (uint16_t index = s.top; index < end; ++index) {
        auto r = int16_t(index - s.top);
        draw_bar(r, kBarPen);
        set_number(rowText[r], s.entries[index]);
        draw_row_text(r);
    }
    ptr_show();
}

void list_redraw() {
    ptr_hide();
    ExposureSheet& s = sheet();
    if (s.count > kSheetEntries) s.count = kSheetEntries;
    info_boxes_draw();
    if (s.count == 0) {
        // The append place is all there is, and it is selected.
        draw_bar(0, kEditBarPen);
        ptr_show();
        return;
    }
    list_rows_draw();
    auto row = int16_t(s.row);
    draw_bar(row, kEditBarPen);
    uint16_t pos = sheet_position();
    if (pos < s.count) {
        rowLabels[row].frontPen = kSelectedPen;
        draw_row_text(row);
        rowLabels[row].frontPen = kTextPen;
    }
    // Erase what an earlier, longer list left below the last entry.
    if (s.top + kListRows > s.count) {
        if (pos == s.count && row < kListRows - 1)
            draw_bar(int16_t(row + 1), kBarPen);
        else if (pos != s.count)
            draw_bar(int16_t(s.count - s.top), kBarPen);
    }
    scrollbar_update();
    ptr_show();
}

void row_draw_normal() {
    ptr_hide();
    auto row = int16_t(sheet().row);
    uint16_t pos = sheet_position();
    set_number(rowText[row], entry_at(pos));
    draw_bar(row, kBarPen);
    if (!(pos == sheet().count && editBuffer[0] == 0)) {
        rowLabels[row].frontPen = kTextPen;
        draw_row_text(row);
    }
    ptr_show();
}

void row_draw_editing(int16_t r, const char* cursorText) {
    ptr_hide();
    TextLabel& label = rowLabels[r];
    draw_bar(r, kEditBarPen);
    label.drawMode = 1;
    if (cursorText[0] == 0) {
        set_text(rowText[r], " ");
        editBuffer[0] = 0;
    } else {
        char cursor[4] = {};
        std::strncpy(cursor, cursorText, 3);  // it may point into the row's own text
        set_text(editBuffer, rowText[r]);
        label.frontPen = kSelectedPen;
        label.backPen = kEditBarPen;
        draw_row_text(r);
        set_text(rowText[r], cursor);
    }
    // The cursor cell: the last digit typed, or a blank, in reversed colours.
    label.frontPen = kTextPen;
    label.backPen = kBarPen;
    draw_text(r, kCursorX);
    label.drawMode = 0;
    ptr_show();
}

void info_boxes_draw() {
    ptr_hide();
    uint16_t pos = sheet_position();
    char text[8];
    draw_image(mainWindow, &numberBox, kFrameBoxX, kBoxTop);
    set_number(text, entry_at(pos));
    draw_number(aligned(kFrameTextX, text), text);
    draw_image(mainWindow, &numberBox, kPositionBoxX, kBoxTop);
    std::snprintf(text, sizeof text, "%03u", unsigned(pos + 1));
    draw_number(kPositionTextX, text);
    ptr_show();
}

void scrollbar_update() {
    const ExposureSheet& s = sheet();
    uint16_t pot = 0, body = 0xFFFF;
    if (s.count > kListRows) {
        body = uint16_t(65535u / s.count * 16u);
        pot = s.top + kListRows > s.count ? 0xFFFF : uint16_t(65535u / (s.count - kListRows) * s.top);
    }
    prop_modify(main_gadget(kListScrollBarId), mainWindow, nullptr, kPropVert | kPropNoBorder | kPropAutoKnob, 0,
                pot, 0, body, 1);
}

void list_scroll_from_knob() {
    ExposureSheet& s = sheet();
    uint16_t oldTop = s.top;
    uint16_t oldPos = sheet_position();
    uint16_t pot = main_gadget(kListScrollBarId)->special->vertPot;
    float r = pot == 0 ? 0.0f : float(65535.0 / pot);
    if (r > 0 && s.count > kListRows)
        s.top = uint16_t(float(s.count - kListRows) / r + 0.5);  // rounded to the nearest row
    else
        s.top = 0;
    sheet_clamp_row(int(oldPos) - int(s.top));
    if (s.top != oldTop) list_redraw();
}

void list_area_clear() {
    ptr_hide();
    draw_image(mainWindow, &listColumn, kListX, kListTop);
    ptr_show();
}

int16_t list_row_at(int16_t y) {
    auto r = int16_t((layoutOffset + y - kStoredFirstRowTop) / kRowHeight);
    // The rows area takes clicks on its bottom line too, below the last row.
    return r > kListRows - 1 ? int16_t(kListRows - 1) : r;
}
