/*
 * Runs the start-up stages in dependency order, then the main loop; the title's result is carried
 * along because a missing title can be reported only once the alert box exists.
 */
#include "shell/program.h"

#include "shell/main_loop.h"
#include "shell/program_stages.h"

void program_main() {
    program_power_on();
    startup_check_adapter();
    int title_shown = startup_title();
    startup_input();
    startup_screens();
    startup_picture_defaults();
    startup_main_window();
    startup_editor();
    startup_requester();
    startup_main_screen(title_shown);
    startup_running();
    main_loop();
}
