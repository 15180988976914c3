// Which gadgets make up the panel in each layout and mode.
#pragma once
#include <cstdint>

struct Gadget;

// Links the chain of the layout for the present mode (line-test or not,
// background or frame) and returns its first gadget.
Gadget* panel_chain(uint8_t layout);

// Decoration groups, one bit each (A .. M).
enum PanelGroup : uint16_t {
    kGroupA = 1 << 0,   // round the whole panel
    kGroupB = 1 << 1,   // brushes
    kGroupC = 1 << 2,   // tools
    kGroupD = 1 << 3,   // frame navigation and the frame number
    kGroupE = 1 << 4,   // undo, background switch, clear
    kGroupF = 1 << 5,   // line-test switch
    kGroupG = 1 << 6,   // colour indicators and the first two colour places
    kGroupH = 1 << 7,   // the other colour places
    kGroupI = 1 << 8,   // the palette gadget's place
    kGroupJ = 1 << 9,   // the exit gadget's place
    kGroupK = 1 << 10,  // the palette editor's sliders
    kGroupL = 1 << 11,  // the zoom gadgets
    kGroupM = 1 << 12,  // the library gadgets
};
uint16_t panel_groups(uint8_t layout);
