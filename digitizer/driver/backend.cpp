/*
 * Passes power-on and start through to the driver file's loader.
 */
#include "digitizer/backend.h"
#include "digitizer/driver/driver.h"

void digitizer_backend_power_on() { driver_state_init(); }

int digitizer_backend_start() { return load_driver(); }
