// Playback speed: exposures the player advances on each pass, taken from
// the speed sliders' 16-bit knob positions.
#pragma once
#include <cstdint>

extern uint16_t speedPosition;  // the slider position the speed was last taken from
extern float speed;             // exposures per player pass
extern uint16_t mainKnob;       // horizontal pot of the main screen's speed slider

// The start values: position 32767 (speed 1.0), main knob 32768.
void speed_init();
