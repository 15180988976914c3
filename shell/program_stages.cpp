#include "shell/program_stages.h"

#include <cstdio>
#include <cstring>

#include "digitizer/backend.h"
#include "ems/ems.h"
#include "files/requester_state.h"
#include "gfx/display.h"
#include "gfx/planes.h"
#include "iff/picture.h"
#include "movie/frame_store.h"
#include "movie/sheet.h"
#include "movie/working_palette.h"
#include "paint/editor.h"
#include "paint/editor_buffers.h"
#include "pc/pc.h"
#include "player/capture.h"
#include "player/player.h"
#include "shell/alerts.h"
#include "shell/exit.h"
#include "shell/frame_screen.h"
#include "shell/geometry.h"
#include "shell/list_display.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "shell/palettes.h"
#include "shell/panels.h"
#include "shell/pointer_images.h"
#include "shell/startup.h"
#include "ui/gadget.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr uint32_t kTitleWaitTicks = 55;  // three seconds at 18.2 ticks a second

void wait_title() {
    uint32_t start = pc::bios_ticks();
    while (true) {
        uint32_t now = pc::bios_ticks();
        uint32_t passed = now >= start ? now - start : now + 0x1800B0 - start;  // past midnight
        if (passed >= kTitleWaitTicks) break;
    }
}

}  // namespace

void startup_check_adapter() {
    DisplayInfo info;
    gfx_get_display_info(&info);
    if (info.memoryCode < 3) {
        pc::dos_puts("***Error : Not enough video memory.\n");
        pc::power_off(0);
    }
    if (info.displayCode != 7 && info.displayCode != 8) {
        pc::dos_puts("***Error : EGA or VGA video card needed.\n");
        pc::power_off(0);
    }
}

int startup_title() {
    int title_shown = show_title();
    if (title_shown) wait_title();
    return title_shown;
}

void startup_input() {
    exit_level = 0;
    gfx_set_mode(0x0D);
    if (!input_init()) exit_program(0);

    // Nothing is on the screen worth pointing at until the main screen is up.
    ptr_hide();
    win_init();

    gfx_set_palette(kBlackPalette, 16);
    working_palette_init();

    geometry_init();
    exposureSheet.highestFrame = 0;
    gadgets_shift_up();
    list_rows_init();
}

void startup_screens() {
    exit_level = 2;
    if (!frame_store_init()) exit_program(2);
    if (!frame_screen_open()) exit_program(2);
    // The panels' decorations come after the panels.
    if (!panels_open()) {
        frame_screen_close();
        exit_program(2);
    }
    capture_panel_decorate();
    player_panel_decorate();
}

void startup_picture_defaults() {
    exit_level = 3;
    refresh_picture_header();
}

void startup_main_window() {
    exit_level = 4;
    if (!main_window_open()) exit_program(4);
}

void startup_editor() {
    exit_level = 5;
    exit_level = 1;
    if (!paint_editor_init()) exit_program(1);
    std::memset(backgroundBuffer, 0, frameSize);
    alerts_init();
}

void startup_requester() {
    exit_level = 6;
    requesterState = requester_state_new();
    if (!requesterState) exit_program(6);
    requesterState->flags = uint16_t(requesterState->flags & ~kStateAllocated);
}

void startup_main_screen(int title_shown) {
    // The arrow, until the main screen's pictures bring their own.
    ptr_set_image(&kArrowImage, 0, 0);
    ptr_show();
    // Without expanded memory every frame goes to ordinary memory.
    ems_init();

    pc::dos_set_ctrlbreak(on_ctrl_break);
    pc::dos_set_critical_error(on_critical_error);

    // The main window's page in colour 3 under the main palette, before
    // anything can be told to the user.
    win_to_front(mainWindow);
    ptr_hide();
    gfx_clear_planes(mainWindow->bitmap.planes[0], kPlaneBytes, 0, 0x0F);
    gfx_set_planes(mainWindow->bitmap.planes[0], kPlaneBytes, 0, 0x03);
    ptr_show();
    gfx_set_palette(kMainPalette, 16);
    gfx_set_border(0);

    if (!title_shown) {
        show_error_alert(kAlertNoTitle);
        exit_program(6);
    }

    main_screen_draw();
    list_redraw();
}

void startup_running() {
    exit_level = 7;
    // The digitizer's back-end readies itself now that the main screen is
    // up; when it cannot, the capture gadget is refused for the whole run.
    if (!digitizer_backend_start()) {
        Gadget* capture = main_gadget(kCaptureGadgetId);
        capture->flags = uint16_t(capture->flags | kGadgetDisabled);
    }
    unsigned drive = pc::dos_getdrive();
    pc::dos_getcurdir(0, start_path + 3);
    start_path[0] = char('A' + drive - 1);

    // The file requester opens on the drive and directory the program was started in.
    std::memcpy(requesterState->drive, "?:", 3);
    requesterState->drive[0] = start_path[0];
    std::snprintf(requesterState->directory, sizeof requesterState->directory, "%s", start_path + 3);
}
