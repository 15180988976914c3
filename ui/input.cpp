#include "ui/input.h"

#include "ui/gadget.h"
#include "ui/mouse_driver.h"
#include "ui/pointer.h"

namespace {
bool mouse_found = false;
int16_t held = 0;                  // the left button was down at the last poll
int16_t last_x = 0, last_y = 0;    // the last raw position read
}

int input_init() {
    mouse_found = false;
    if (!mdrv_present()) {
        ptr_state().hideCount = -1;
        return 0;
    }
    mouse_found = true;
    ptr_state().hideCount = 1;
    mdrv_reset();
    mdrv_set_x_range(0, 638);
    mdrv_set_y_range(0, 199);
    mdrv_set_pos(100, 50);
    ptr_show();
    MouseState at;
    mdrv_get(&at);
    last_x = at.x;
    last_y = at.y;
    held = 0;
    gad_tracking_clear();
    return 1;
}

void input_shutdown() {
    if (mouse_found) mdrv_present();  // the reset removes the handler
    mouse_found = false;
}
