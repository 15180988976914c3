// The player's state that other screens look at.
#pragma once
#include <cstdint>

// 1 while the frame screen has been brought in front of the player's panel.
extern uint16_t frame_in_front;

// The frame page (0 or 1) that holds the picture on show; a movie being
// loaded is read through it as well.
extern uint16_t display_page;
