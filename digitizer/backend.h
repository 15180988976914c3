// Which digitizer back-end this program was linked with.
#pragma once

// "card" for the program that drives the card's ports itself, "driver" for
// the one that goes through the loadable driver file.
const char* digitizer_backend_name();

// At start-up, once the main screen is up: what the back-end needs before
// any capture (the driver file read in). 0 when capture cannot be had this
// run; nothing has been shown to the user.
int digitizer_backend_start();
