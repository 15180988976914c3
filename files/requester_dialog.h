// What the requester's loop and the directory listing share while the box
// is open: the state and window it runs on, its lines, knob and gadgets.
#pragma once
#include <cstdint>

struct Gadget;
struct Image;
struct Requester;
struct RequesterState;
struct Window;

constexpr int kListLines = 6;
constexpr int kLineChars = 12;
constexpr int16_t kLineHeight = 11;
constexpr int16_t kListTop = 27;     // of the list area, in the box

struct RequesterDialog {
    RequesterState* state;
    Window* window;
    int16_t top;          // the box's top in the window
    int16_t knobDrag;     // a press on the scroll bar is being followed
    int16_t knobDragged;  // and the knob moved since the last look
};
RequesterDialog& req_dialog();
// Binds the box to a state and window for one run (window null: closed).
void requester_bind(RequesterState* state, Window* window);
// The picture beside the buttons.
const Image* requester_picture();
Requester* file_requester_box();
Gadget* req_gadget(uint16_t id);

// The six line texts and pens from the list; with redraw not 0 also the
// drive label, `redraw` gadgets from the list area (-1: all), the lines and
// the cursor, with the pointer hidden.
void list_lines_prepare(int16_t redraw);
void list_lines_draw();
// Selects the row under pointer y; 1 when it is a folder or "<--- BACK".
int list_pick_row(int16_t y);
// Acts on the selected entry: enters a folder, goes up, or takes a name.
void entry_activate();
// The knob's size, its pot from the first line, the first line from it.
void knob_size();
void knob_from_scroll();
int scroll_from_knob();
// The cursor box after the typed name.
void cursor_draw();
// A gadget message of the box (down or up) other than cancel, save, load.
void requester_gadget(Gadget* gadget, int16_t x, int16_t y);
void requester_key(uint16_t code);
