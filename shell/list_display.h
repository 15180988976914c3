// The exposure-sheet list of the main screen: 16 rows of frame numbers.
#pragma once
#include <cstdint>

constexpr int kListRows = 16;

// The text each row shows (up to three digits), and the number being typed
// into the row under edit.
extern char rowText[kListRows][4];
extern char editBuffer[4];

// Redraw the list's rows, the selection, the number boxes and the scroll bar.
void list_redraw();

// Show row r in its editing look with `cursorText` in the cursor cell; an
// empty cursor text empties the row and the edit buffer.
void row_draw_editing(int16_t r, const char* cursorText);
