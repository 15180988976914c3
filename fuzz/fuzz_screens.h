// The main screen up on the fuzzing machine, as start-up leaves it, so the
// readers can redraw the list and move the pointer as they do in the
// program. The alerts have no strip to open in: they are only logged.
#pragma once
#include "gfx/vmem.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "shell/frame_screen.h"
#include "shell/geometry.h"
#include "shell/list_display.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace fuzz {

inline bool main_screen_up() {
    vmem_init();
    ptr_init();
    if (!input_init()) return false;
    win_init();
    frameScreen = nullptr;
    geometry_init();
    sheet_init();
    speed_init();
    gadgets_shift_up();
    list_rows_init();
    if (!main_window_open()) return false;
    main_screen_draw();
    return true;
}

}  // namespace fuzz
