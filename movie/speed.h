// Playback speed: exposures the player advances on each pass, taken from
// the speed sliders' 16-bit knob positions.
#pragma once
#include <cstdint>

struct Gadget;
struct Window;

extern uint16_t speedPosition;  // the slider position the speed was last taken from
extern float speed;             // exposures per player pass
extern uint16_t& mainKnob;      // horizontal pot of the main screen's speed slider
extern uint16_t& playerKnob;    // horizontal pot of the player panel's speed slider

// The start values: position 32767 (speed 1.0), main knob 32768.
void speed_init();

// One notch up (up = 1) or down (0), with the slider's knob moved to match.
void speed_notch(int16_t up, Gadget* slider, Window* window);
// The speed from a slider the user has just pressed or dragged.
void speed_from_slider(Gadget* slider, Window* window);
// When the player starts: its knob takes the main one's place.
void speed_from_main_knob();
// When the player ends: the main knob takes the player's place.
void speed_to_main_knob();
void speed_from_player_knob();
