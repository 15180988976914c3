// Requesters: modal boxes opened inside a window, with gadgets, a line
// border and text labels of their own. While one is open its window takes
// the requester's geometry and gadgets, and the input poll gives mouse
// events only to windows that have a requester.
#pragma once
#include <cstdint>

struct Border;
struct BitMap;
struct Gadget;
struct TextLabel;
struct Window;

struct Requester {
    int16_t left, top;         // relative to the window's left/top
    int16_t width, height;
    Gadget* gadgets;
    const Border* border;      // drawn relative to the requester's position
    const TextLabel* text;     // drawn at the labels' own coordinates
    uint8_t background;        // fill colour of the box
    BitMap* bitmap;            // set while open: the window's surface
    Window* window;            // set while open
};

// Returns 0 for a null requester, else 1. One requester at a time per window.
int req_open(Requester* requester, Window* window);
// Does nothing unless the requester is the one open in the window.
void req_close(Requester* requester, Window* window);
