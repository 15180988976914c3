// Which digitizer back-end this program was linked with.
#pragma once

// "card" for the program that drives the card's ports itself, "driver" for
// the one that goes through the loadable driver file.
const char* digitizer_backend_name();
