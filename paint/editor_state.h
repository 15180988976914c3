// The paint editor's state: one record of program-wide fields that every
// part of the editor reads and writes, the tool numbers and the phases of
// the message loop. The fields keep their widths; several are also the
// numbers of the gadgets that choose them.
//
// Two of the editor's flags live with the headers other screens include:
// backgroundMode (paint/editor_buffers.h) and replayRequested
// (paint/editor_windows.h).
#pragma once
#include <cstdint>

struct Message;

// The tool in use; the number also picks the highlighted tool gadget.
enum EditorTool : uint8_t {
    kToolEllipse = 1,
    kToolRectangle = 2,
    kToolText = 3,
    kToolFill = 4,
    kToolLine = 5,
    kToolFreehand = 6,     // stamps the clip when one is carried
    kToolCut = 7,          // the next press drags out a rectangle to carry
    kToolZoomLocator = 8,  // the next press places the magnifier
    kToolLibrary = 44,     // the clip library is up
    kToolLibraryCut = 47,  // a cut inside the clip library
};

// Where the message in hand came from, and what a tool's own loop left.
enum InputPhase : uint8_t {
    kPhaseIdle = 0,            // no message yet
    kPhasePicture = 1,         // a picture-window message is in hand
    kPhasePanel = 2,           // a panel message is in hand
    kPhasePanelPending = 3,    // a panel message fetched by a tool's loop waits (becomes 2)
    kPhasePicturePending = 4,  // a picture message fetched by a tool's loop waits (becomes 1)
    kPhaseQueuesEmpty = 5,     // a tool's loop found both queues empty (becomes 1, nothing in hand)
    kPhaseMovesMerged = 6,     // the message after merged moves waits (becomes 1)
    kPhasePollAgain = 7,       // as 5, but the loop polls again
    kPhaseZoomDrain = 127,     // mouse moves are being drained in zoom mode
};

// Brush gadget ids and their sizes.
constexpr uint8_t kFirstBrushId = 40;
constexpr uint8_t kBrushCount = 4;
extern const uint8_t kBrushSizes[kBrushCount];  // 1, 2, 3, 4 pixels square

// The panel covers the bottom rows of the screen.
constexpr int16_t kEditorPanelHeight = 44;

struct EditorState {
    uint8_t tool;                // EditorTool
    uint16_t pen;                // left-button colour 0-7
    uint16_t secondPen;          // right-button colour 0-7; the clear gadget's colour
    uint8_t brushId;             // 40-43
    uint8_t brushWidth, brushHeight;
    uint8_t planes;              // the picture's planes while editing: 3, or 1 in line-test mode
    uint8_t savedPlanes;         // planes as they were on entry, put back at exit
    uint16_t lineTestMode;       // one-plane drawing over onion skins
    uint16_t clipCarried;        // a cut-out hangs on the pointer
    uint16_t clipToolArmed;      // the cut gadget waits for the cut
    uint16_t libraryMode;        // the clip library's panel is up
    uint16_t zoomActive;         // the zoom layout is on screen
    uint16_t zoomLocator;        // the locator rectangle follows the pointer
    uint8_t zoomFactor;          // 2, 4, 8 or 16; 4 at every entry
    uint8_t panelShown;          // 1: picture in front, full screen; 2: panel in front
    uint16_t pointerOverPicture; // 0 while the panel is shown and the pointer is in its rows
    uint8_t panelLayout;         // 0 normal, 1 palette editor, 3 zoom, 5 library
    int16_t mouseX, mouseY;      // of the message in hand, screen rows
    uint32_t messageClass;       // 0 when none is in hand
    uint16_t messageCode;
    Message* message;            // the message in hand, or null
    uint8_t phase;               // InputPhase
    uint16_t currentEntry;       // exposure-sheet position being edited
    uint8_t exitRequested;       // ends the loop
    uint16_t paletteUndoPending; // the last action loaded a background and changed the colours
    uint16_t existing;           // the entry being edited held a frame when the editor opened

    // The magnifier (set up by the zoom view).
    int16_t zoomStripHeight;     // rows of the true-size strip: 48 on a 200-row screen
    int16_t zoomGap;             // rows of the band between strip and magnified view: 12
    int16_t locatorX, locatorY;  // top-left corner of the drawn locator
    int16_t regionX, regionY;    // top-left corner of the magnified region, picture coordinates
    int16_t stripTop;            // picture row in the strip's first row
    uint8_t savedTool;           // tool to return to after the locator or zoom
    uint16_t previewMagnified;   // the brush preview has been magnified once
};

extern EditorState editor;

// The state as the program starts: tool 6, pen 1, secondPen 0, brush 40,
// three planes, the panel shown, background mode.
void editor_state_init();

// The brush of gadget id (40-43) in force.
void editor_set_brush(uint8_t id);
