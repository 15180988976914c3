#include "digitizer/backend.h"
#include "digitizer/driver/driver.h"

const char* digitizer_backend_name() { return "driver"; }

int digitizer_backend_start() {
    driver_state_init();
    return load_driver();
}
