// The watch shown while a movie is loaded or saved.
#pragma once
#include <cstdint>

// 1 while the watch is up; the error alert shows the arrow meanwhile and
// puts the watch back afterwards.
extern uint16_t pointerBusy;

void busy_pointer_on();
void busy_pointer_off();
