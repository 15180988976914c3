// Where the main screen hands over to the screens that run loops of their
// own: the player, the capture screen, the paint editor and the file
// requester of the load/save gadget. Each returns when the user leaves it.
#pragma once
#include <cstdint>

struct Gadget;

// The transport buttons: the player starts with the gadget's action.
void main_enter_player(Gadget* gadget, uint32_t msgClass);
// The clapperboard: the digitizer is made ready, the capture screen runs,
// and the list comes back as it was left.
void main_enter_capture(Gadget* gadget);
// The brush (id 13, the background) and the pencil (id 20, line tests):
// the editor runs, and again after each replay it asks for. x, y: where
// the click was.
void main_enter_paint_editor(uint16_t id, int16_t x, int16_t y);
// The filing cabinet: the file requester, then the movie loaded or saved.
void movie_load_save(Gadget* gadget, uint32_t msgClass);
