// The screens behind these entries are not built yet: until they are, the
// gadgets that lead to them leave the main screen as it is. Each entry
// makes its calls here when its screen arrives, and this file goes.
#include "shell/main_entries.h"

void main_enter_paint_editor(uint16_t, int16_t, int16_t) {}
