// The exposure-sheet list of the main screen: 16 rows of frame numbers,
// the two number boxes under the speed slider, and the scroll bar.
#pragma once
#include <cstdint>

struct TextLabel;

constexpr int kListRows = 16;
// One record more than there are rows: the last writes the number boxes
// (and the capture panel's number field).
constexpr int kRowRecords = 17;
constexpr int kNumberLabel = 16;

// Each row's text (up to three digits) and the label that writes it.
extern char rowText[kRowRecords][4];
extern TextLabel rowLabels[kRowRecords];
// The top line of each row.
extern int16_t rowTop[kRowRecords];
// The number being typed into the row under edit.
extern char editBuffer[4];

// The row-top table and the row records at their start values.
void list_rows_init();

// The page of entries from the top, each on an erased row.
void list_rows_draw();
// The whole list: rows, selection, number boxes and scroll bar.
void list_redraw();
// The selected row in its normal look.
void row_draw_normal();
// Row r in its editing look with `cursorText` in the cursor cell; an empty
// cursor text empties the row and the edit buffer.
void row_draw_editing(int16_t r, const char* cursorText);
// The current entry's frame number and its position counted from 1.
void info_boxes_draw();
// The scroll bar's knob to match the list's length and top.
void scrollbar_update();
// The list's top to match the scroll bar's knob while it is dragged.
void list_scroll_from_knob();
// Erases the list column.
void list_area_clear();

// The row under a click at screen line y in the list's rows area.
int16_t list_row_at(int16_t y);
