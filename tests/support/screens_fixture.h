// The program's start-up as far as the frame screen, the two control panels
// and the main window: what the player and the capture screen run on.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "ems/ems.h"
#include "gfx/vmem.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "player/player.h"
#include "shell/frame_screen.h"
#include "shell/geometry.h"
#include "shell/list_display.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "shell/panels.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace testsupport {

// Brings the screens up in start-up's order; decorate_panels draws the
// panels' fixed parts once they are open. Call through
// ASSERT_NO_FATAL_FAILURE.
inline void screens_up(void (*decorate_panels)()) {
    vmem_init();
    ptr_init();
    ASSERT_EQ(input_init(), 1);
    ptr_hide();
    win_init();
    working_palette_init();
    geometry_init();
    sheet_init();
    speed_init();
    player_init();
    gadgets_shift_up();
    list_rows_init();
    frame_records_init();
    ASSERT_TRUE(frame_store_init());
    ASSERT_TRUE(frame_screen_open());
    ASSERT_TRUE(panels_open());
    decorate_panels();
    ASSERT_TRUE(main_window_open());
    ASSERT_TRUE(editor_buffers_alloc());
}

// Takes them down again in the exit chain's order.
inline void screens_down() {
    main_window_close();
    panels_close();
    frame_screen_close();
    frame_store_release();
    if (emsPageCount != kEmsNoPool) ems_shutdown();
    editor_buffers_free();
}

}  // namespace testsupport
