// The player: walks the exposure sheet and shows each exposure's frame on
// the frame screen, flipping between frame pages 0 and 1 at the vertical
// retrace, with a control panel of transport and speed controls below the
// split line.
#pragma once
#include <cstdint>

#include "movie/frame_store.h"  // display_page, the page on show

struct Gadget;
struct Window;

// Where the player stands, in exposures from 0; summed in single precision,
// so slow speeds hold an exposure for several passes.
extern float play_position;
// Play-once or a wind stopped at an end; 1 at program start, so the first
// play-once begins at the first exposure. Kept across runs.
extern uint16_t at_end;
// The face the panel shows; kept across runs.
extern uint16_t panel_face;
// 1 while the frame screen has been brought in front of the player's panel.
extern uint16_t frame_in_front;

// The values at program start.
void player_init();

// The player's run, started by the gadget whose id is the first action,
// with the class of the message that used it. Nothing happens when the
// exposure sheet is empty.
void run_player(Gadget* gadget, uint32_t msgClass);

// Puts exposure index's frame on the frame screen through the back page.
// page_flag 1 alternates the pages.
void show_exposure(uint16_t page_flag, int16_t index);
// The frame number and the exposure number under play_position.
void draw_player_counters();
// Draws face 0 (transport) or 1 (speed) and makes its gadgets the panel's.
void set_player_face(uint16_t face);
// Brings the frame screen or the panel to the front, alternately.
void toggle_front(Window* panel_window);

// The panel's fixed outlines, drawn once at start-up.
void player_panel_decorate();

