// Windows, the 16 slots that order them front to back, their one-message
// mailboxes, and the split-screen panels. A window whose surface is a whole
// display page is a screen; a window with a split line is a panel, shown in
// the bottom rows of the display below whatever page is visible.
#pragma once
#include <cstdint>

#include "gfx/bitmap.h"
#include "pc/types.h"

struct Gadget;
struct Requester;
struct Window;

// Message classes.
constexpr uint32_t kMsgMouseButton = 0x0008;
constexpr uint32_t kMsgMouseMove = 0x0010;
constexpr uint32_t kMsgGadgetDown = 0x0020;
constexpr uint32_t kMsgGadgetUp = 0x0040;
constexpr uint32_t kMsgKey = 0x0400;

// Mouse-button codes.
constexpr uint16_t kCodeLeftDown = 0x68;
constexpr uint16_t kCodeLeftUp = 0xE8;
constexpr uint16_t kCodeRightDown = 0x69;
constexpr uint16_t kCodeRightUp = 0xE9;
// Keys that read as 0 first arrive as this plus their second code.
constexpr uint16_t kCodeExtendedKey = 256;

// Window flags.
constexpr uint32_t kWinActivateOnOpen = 0x1000;
constexpr uint32_t kWinActive = 0x2000;  // receives the keys

// Surface flags.
constexpr uint16_t kSurfaceOwnBitmap = 0x40;  // the WindowSpec's bitmap is the surface

constexpr int kWindowSlots = 16;

struct WindowSpec {
    int16_t left, top;
    int16_t width, height;
    uint8_t pen;
    uint8_t secondPen;         // carried, not used by the layer
    uint32_t messageClasses;   // carried: every window receives every class
    uint32_t flags;            // kWinActivateOnOpen; the other bits are carried
    Gadget* gadgets;           // first gadget, or null
    void* extra;               // carried
    const BitMap* bitmap;      // the surface, with kSurfaceOwnBitmap
    int16_t sizeLimits[4];     // carried
    uint16_t surfaceFlags;
    uint16_t splitLine;        // 0, or the display row a panel shows from
    uint8_t depth;             // planes of a surface taken from display memory
};

struct Message {
    uint32_t msgClass;
    uint16_t code;
    uint16_t qualifier;        // always 0
    Gadget* gadget;            // for gadget-down and gadget-up messages
    int16_t mouseX, mouseY;
    Window* window;
};

struct Window {
    int16_t left, top, width, height;
    int16_t mouseY, mouseX;    // of the last mouse-move message for this window
    int16_t sizeLimits[4];
    uint32_t flags;
    Requester* requester;      // the open requester, or null
    int16_t requesterCount;
    int16_t hitX0, hitY0, hitX1, hitY1;  // right and bottom edges exclusive
    Gadget* gadgets;
    Window* previous;
    Window* next;
    uint32_t messageClasses;
    Message* pendingMessage;   // the latest message, until replied
    uint8_t pen, secondPen;
    void* extra;
    BitMap bitmap;             // the surface
    // What a requester replaces while it is open.
    Gadget* savedGadgets;
    int16_t savedLeft, savedTop, savedWidth, savedHeight;
    uint16_t surfaceFlags;
    uint16_t splitLine;
    int16_t textX, textY;
    uint8_t slot;              // 0 = front
};

struct WindowSlot {
    int16_t x0, y0, x1, y1;    // right and bottom edges exclusive
    Window* window;
};

// The layer's program-wide state. The slot table and the port table are
// reordered together, so a window keeps its message record all its life.
struct WindowLayer {
    WindowSlot* slots[kWindowSlots];  // front to back; null = empty
    Message* ports[kWindowSlots];     // the record bound to each slot
    Window* head;                     // most recently brought to the front
    Window* tail;                     // most recently opened
    Window* shownPanel;               // the panel in the split area, or null
    int16_t panelShown;
    pc::FarPtr panelOwnPlane;         // the shown panel's own surface address
    int16_t pointerAbovePanel;        // 1 unless the pointer is inside the panel
    uint8_t rememberedPage;           // the page on show above the panel
    int16_t openRequesters;
};
WindowLayer& win_layer();

// Set by the player while a moving action runs: the pointer then stays
// hidden over the frame screen.
extern int16_t playing;

// Empties every slot and binds message record i to slot i.
void win_init();
Window* win_open(const WindowSpec* request);
void win_close(Window* window);
void win_to_front(Window* window);
// Returns the window's new flags.
uint32_t win_mark_active(Window* window);

// One input poll, then the window's pending message (null if none).
Message* msg_get(Window* window);
void msg_reply(Message* message);

// Drawing into a window's surface in its pen, with the pointer hidden.
void gfx_fill_window(Window* window, uint8_t colour);
void win_set_pen(Window* window, uint8_t pen);
void win_set_text_pos(Window* window, int16_t x, int16_t y);
void win_line(Window* window, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void win_fill_rect(Window* window, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// At most n characters of text at (text x, text y - 8); text x moves on by 8.
void win_type_text(Window* window, const char* text, int16_t n);
