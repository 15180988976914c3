// The screen geometry every subsystem shares, set once at start-up.
#pragma once
#include <cstdint>

extern uint16_t screenWidth;   // 320
extern uint16_t screenHeight;  // 200
extern uint8_t numPlanes;      // bit planes of a frame: 3
extern uint16_t numColors;     // 1 << numPlanes: 8
extern uint8_t layoutOffset;   // main screen and file requester are laid out this far lower: 35

// Sets the values above to those of the program's display mode.
void geometry_init();
