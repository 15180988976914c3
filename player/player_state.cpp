/*
 * Holds the player's shared state and its reset to starting values.
 */
#include "player/player.h"

#include "movie/frame_store.h"

float play_position = 0.0f;
uint16_t at_end = 1;
uint16_t panel_face = 0;
uint16_t frame_in_front = 0;

void player_init() {
    play_position = 0.0f;
    at_end = 1;
    panel_face = 0;
    frame_in_front = 0;
    // A finished run also goes back to page 0.
    display_page = 0;
}
