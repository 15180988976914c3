#include "player/player.h"

uint16_t frame_in_front = 0;
uint16_t display_page = 0;
