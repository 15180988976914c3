// The numbered error alert and the yes/no question box.
#pragma once
#include <cstdint>

struct Window;

// Shows error text `number`; 1 after the user pressed OK, 0 when the number
// is 17 or more or the box cannot be opened (nothing is shown).
uint16_t show_error_alert(uint16_t number);

// The question box in `window`, its top-left corner at (x, y - 35) of the
// window (y in layout coordinates). 1 for yes, 0 for no or when the box
// cannot be opened.
uint16_t ask_yes_no(Window* window, int16_t x, int16_t y);
