// The list as it stands until it is drawn: the row texts and the edit
// buffer are kept, and each drawing only leaves a line in the event log.
#include <cstdio>

#include "pc/pc.h"
#include "shell/list_display.h"

char rowText[kListRows][4];
char editBuffer[4];

void list_redraw() { pc::log_event("list_redraw"); }

void row_draw_editing(int16_t r, const char*) {
    char line[32];
    std::snprintf(line, sizeof line, "row_draw_editing %d", int(r));
    pc::log_event(line);
}
