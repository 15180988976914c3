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
#include "shell/program_stages.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace testsupport {

// Brings the screens up through start-up's stages, as far as the paint
// editor's buffers (both panels decorated, the background cleared, the
// alert boxes filled). A stage that fails ends the run (pc::Halt).
inline void screens_up() {
    program_power_on();
    startup_input();
    startup_screens();
    startup_picture_defaults();
    startup_main_window();
    startup_editor();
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
