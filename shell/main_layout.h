// The main screen's look: its palette, the fixed panel drawing and the 20
// gadgets of the main window with their pictures.
#pragma once
#include <cstdint>

#include "gfx/palette.h"

struct Gadget;

// The main window's gadget ids: the layout table's and the loop's. The
// transport buttons' ids are the player's actions of the same names.
enum MainGadgetId : uint16_t {
    kPlayLoopedId = 0,
    kStepForwardId = 1,
    kFastForwardId = 2,
    kPlayOnceId = 3,
    kStopId = 4,
    kStepBackId = 5,
    kRewindId = 6,
    kSpeedUpId = 7,
    kSpeedSliderId = 8,
    kSpeedDownId = 9,
    kListScrollBarId = 10,
    kListUpId = 11,
    kListDownId = 12,
    kPaintEditorId = 13,
    kCaptureGadgetId = 14,
    kClearId = 15,
    kExitId = 16,
    kLoadSaveId = 17,
    kListRowsId = 19,
    kLineTestId = 20,
};

constexpr int kMainGadgetCount = 20;

// The program's sliders carry this bit in their flags: they are drawn
// without a frame (the panel drawing gives them their track).
constexpr uint16_t kPropNoBorder = 0x0008;

extern const PaletteEntry kMainPalette[16];

// The first gadget of the main window's chain.
Gadget* main_gadgets();
// The main window's gadget with this id, or null.
Gadget* main_gadget(uint16_t id);

// The gadgets are laid out as many lines lower as the layout offset;
// start-up moves them up into place.
void gadgets_shift_up();

// The panel behind the gadgets, on a window filled with colour 3.
void main_panel_draw();
// The whole main screen brought to the front and drawn: background,
// palette, panel and gadgets.
void main_screen_draw();
