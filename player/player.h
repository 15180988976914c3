// The player's state that other screens look at.
#pragma once
#include <cstdint>

// 1 while the frame screen has been brought in front of the player's panel.
extern uint16_t frame_in_front;
