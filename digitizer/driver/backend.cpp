#include "digitizer/backend.h"
#include "digitizer/driver/driver.h"

int digitizer_backend_start() {
    driver_state_init();
    return load_driver();
}
