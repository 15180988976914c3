#include "shell/exit.h"

#include <cstdio>
#include <cstring>

#include "files/requester_state.h"
#include "ems/ems.h"
#include "gfx/display.h"
#include "movie/frame_store.h"
#include "paint/editor.h"
#include "shell/frame_screen.h"
#include "shell/main_window.h"
#include "shell/palettes.h"
#include "shell/panels.h"
#include "pc/pc.h"
#include "ui/input.h"

int16_t exit_level = 0;
char start_path[67] = "?:\\";

void exit_state_init() {
    exit_level = 0;
    std::memset(start_path, 0, sizeof start_path);
    std::memcpy(start_path, "?:\\", 3);
}

namespace {

// The undo chain, entered at the step for the level and run to its end:
// 7, 6, 1, 5, 4 = 3, 2. Level 1 lies between 5 and 6.
void undo_stages(int16_t level) {
    if (level <= 0 || level > 7) return;
    if (level == 7) {
        unsigned ndrives = 0;
        pc::dos_setdrive(unsigned(start_path[0] - 'A' + 1), &ndrives);
        pc::dos_chdir(start_path);
    }
    if (level == 6 || level == 7) {
        requester_state_free(requesterState);
        requesterState = nullptr;
    }
    // Levels 1, 6 and 7: the paint editor's resources.
    if (level == 1 || level == 6 || level == 7) paint_editor_free();
    if (level == 5 || level == 1 || level == 6 || level == 7) main_window_close();
    // Levels 3 to 7 and 1: the player panel, the capture panel, the frame screen.
    if (level >= 3 || level == 1) {
        panels_close();
        frame_screen_close();
    }
    // Every level but 0: the frame store, then input.
    frame_store_release();
    input_shutdown();
}

}  // namespace

void exit_release(int16_t level) {
    undo_stages(level);
    if (emsPageCount != kEmsNoPool) ems_shutdown();
}

void exit_program(int16_t level) {
    gfx_set_palette(kBlackPalette, 16);
    undo_stages(level);
    gfx_set_mode(0x03);
    if (level == 0) {
        pc::dos_puts("Can't start Stopix_Cam, no mouse driver present !\n");
    } else if (level == 7) {
        pc::dos_puts("GoodBye !!\n");
    } else if (level >= 1 && level <= 6) {
        char line[32];
        snprintf(line, sizeof line, "**** Exit level : %d\n", level);
        pc::dos_puts(line);
    }
    if (emsPageCount != kEmsNoPool) ems_shutdown();
    pc::power_off(0);
}
