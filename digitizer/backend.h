// What the digitizer back-end this program was linked with needs at
// start-up: the card's own, or the loadable driver's.
#pragma once

// The back-end's program-wide state at its power-on values.
void digitizer_backend_power_on();

// At start-up, once the main screen is up: what the back-end needs before
// any capture (the driver file read in). 0 when capture cannot be had this
// run; nothing has been shown to the user.
int digitizer_backend_start();
