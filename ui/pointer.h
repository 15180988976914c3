// The software mouse pointer. The mouse driver's own cursor is never shown:
// the pointer is a small planar image drawn into display memory by the
// movement handler, which the driver calls whenever the mouse moves.
//
// Every routine that draws into display memory hides the pointer first and
// shows it after; the calls nest. A routine that must leave the pointer on
// the screen while it uses the adapter registers (the player's frame copy)
// sets the busy mark instead, and the handler then only notes the move.
#pragma once
#include <cstdint>

#include "pc/types.h"

struct Image;

// A pointer image is at most 16 x 16 pixels and 4 planes deep; its data
// holds 16 words per plane for planes 0-3 (one word a row, bit 15 the
// leftmost pixel), whatever its height and depth. Colour 0 is transparent.
constexpr int kPointerRows = 16;
constexpr int kPointerPlanes = 4;

struct PointerState {
    const Image* image;
    int16_t hotX, hotY;        // the image pixel that lies on the mouse position
    int16_t x, y;              // where the pointer was last drawn; -1: never
    int16_t hideCount;         // 0 = shown, n > 0 = hidden n times, -1 = no mouse
    int16_t busy;              // the adapter registers are in use: do not draw
    int16_t movedWhileBusy;    // the handler did not draw; cleared by its reader
    uint16_t page;             // display page the pointer is drawn on
    uint16_t mask[kPointerRows];  // or of the image's four colour planes: its opaque pixels
    uint16_t saved[kPointerPlanes][kPointerRows][2];  // display words under the pointer
    int16_t inHandler;         // re-entry mark of the movement handler
    // What the box held once the pointer was drawn: when the pointer is
    // taken away it must still hold exactly that, or something drew under
    // the pointer and putting the saved words back would spoil it.
    uint16_t drawn[kPointerPlanes][kPointerRows][2];
    int16_t away;              // taken away for an access to its box, put back after it
};
PointerState& ptr_state();

// The start values: the built-in arrow, hot spot (0, 0), never drawn, page
// 0, nothing busy. The hide count is -1 until input_init finds the mouse.
void ptr_init();
const Image* ptr_default_image();

// Returns the hide count before the call; the first hide puts the
// background back.
int16_t ptr_hide();
// Returns the new count (0 when it was 0 already); the last show draws the
// pointer at the mouse driver's present position.
int16_t ptr_show();
void ptr_set_image(const Image* image, int16_t hotX, int16_t hotY);
// Tells the mouse driver the page and draws the pointer there from now on.
void ptr_set_page(uint16_t page);
// The mouse driver's movement handler: cx = raw x (0 .. 638), dx = y.
void ptr_on_move(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);

// While the pointer is on the screen, any access of the program to the box
// it is drawn in takes it away first and puts it back after, as a mouse
// driver's conditional hide does: drawing, copying and reading never meet
// the pointer, whether or not the routine hid it. When the pointer is taken
// away and its box no longer holds what it drew, the event log says
// "pointer overdrawn X Y" (the box's left and top), and the tests fail on it.
