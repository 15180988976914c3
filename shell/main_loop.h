// The main screen's event loop: the exposure-sheet list edited by typing
// frame numbers, and what every gadget of the main window does.
#pragma once
#include <cstdint>

struct Gadget;

// Set by every load through the load/save gadget and when the paint editor
// stores a picture into the movie; the clear gadget then asks first.
extern uint16_t movieInUse;

// The loop's state and the message in hand (its fields were copied and the
// message itself given back).
struct MainLoopState {
    int16_t fetch;       // 1: take a new message; 0: dispatch the one in hand again
    int16_t pickRow;     // 1: the next gadget message while editing picks the row
    int16_t editing;     // a list row is being edited
    int16_t sliderDrag;  // the speed slider's knob is held
    int16_t listDrag;    // the list scroll bar's knob is held
    uint32_t msgClass;
    uint16_t code;
    Gadget* gadget;
    int16_t x, y;
};

// fetch 1, pickRow 1, nothing edited or dragged, no message.
void main_loop_state_init(MainLoopState& s);

// Runs until the program ends.
[[noreturn]] void main_loop();

// Waits for the main window's next message and copies it into s.
void main_loop_fetch(MainLoopState& s);
// Acts on the message in hand once.
void main_loop_dispatch(MainLoopState& s);

// The action of the gadget's id; *editing becomes 1 for the list rows only.
void main_gadget_action(Gadget* gadget, uint32_t msgClass, int16_t x, int16_t y, int16_t* editing);

// The list editing that runs while a row is being edited (shell/list_edit.cpp).
// A click in the list has just started editing: the row under y.
void list_row_pick(MainLoopState& s);
// A gadget message while typing: commit the row, and when that is accepted
// let the same message do its usual work.
void list_edit_end(MainLoopState& s);
// A key while a row is being edited.
void main_edit_key(Gadget* gadget, uint16_t code);
