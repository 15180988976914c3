#include "ui/input.h"

#include "ui/mouse_driver.h"

namespace {
bool mouse_found = false;
}

int input_init() {
    mouse_found = false;
    if (!mdrv_present()) return 0;
    mouse_found = true;
    mdrv_set_x_range(0, 638);
    mdrv_set_y_range(0, 199);
    mdrv_set_pos(100, 50);
    return 1;
}

void input_shutdown() {
    if (mouse_found) mdrv_present();  // the reset removes the handler
    mouse_found = false;
}
