/*
 * Resets the program-wide state through the subsystems' own init calls, then nulls the shared
 * window and buffer pointers directly. Nothing is closed or freed here, so it has to come before
 * the stages that open those windows and allocate those buffers.
 */
#include "digitizer/backend.h"
#include "ems/ems.h"
#include "files/requester_state.h"
#include "gfx/vmem.h"
#include "iff/picture.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "paint/editor_buffers.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "player/capture.h"
#include "player/player.h"
#include "shell/exit.h"
#include "shell/frame_screen.h"
#include "shell/main_window.h"
#include "shell/panels.h"
#include "shell/program_stages.h"
#include "ui/pointer.h"

void program_power_on() {
    exit_state_init();
    requester_globals_init();
    ptr_init();
    vmem_init();
    sheet_init();
    sheet_header_forget();
    frame_records_init();
    speed_init();
    picture_header_init();
    player_init();
    capture_init();
    digitizer_backend_power_on();
    // The first call of ems_init comes in startup_main_screen, so the frame store is set up before
    // expanded memory is looked for.
    emsPageCount = kEmsNoPool;
    editor_state_init();

    // Windows and buffers an earlier run left went with that run's machine.
    frameScreen = nullptr;
    capturePanel = nullptr;
    playerPanel = nullptr;
    mainWindow = nullptr;
    backgroundBuffer = nullptr;
    lineScratch = nullptr;
    clipStore = nullptr;
    editorPicture = nullptr;
    editorPanel = nullptr;
}
