// The capture screen: pictures from the digitizer into the movie. In frame
// mode the user walks the exposure sheet and takes one-plane grabs into
// its frames or into new ones; in background mode a grab of 2, 4 or 8 grey
// levels becomes the movie's background. Every grab shows at once on the
// frame screen; there is no live picture.
#pragma once
#include <cstdint>

#include "gfx/bitmap.h"

// Exposure index where the next take goes; the sheet's count is the append
// place.
extern uint16_t capture_position;
// Planes a grab keeps, 1 to 3; 3 whenever the screen is closed.
extern uint8_t capture_depth;
// The picture level, 0 to 15; kept from one opening to the next.
extern uint8_t capture_level;
// The level slider's knob, 0 to 0xFFFF; kept with the level.
extern uint16_t capture_slider_value;
// The display memory grabs are read into; its depth follows capture_depth.
extern BitMap captureGrabPage;

// Control ids: the panel's gadget ids, and the action each one starts.
enum : uint16_t {
    kCaptureNext = 0,
    kCapturePrevious = 1,
    kCaptureExit = 2,
    kCaptureTake = 3,
    kCaptureGrab = 4,
    kCaptureDepth3 = 5,
    kCaptureDepth2 = 6,
    kCaptureDepth1 = 7,
    kCaptureLevelDown = 8,
    kCaptureLevelSlider = 9,
    kCaptureLevelUp = 10,
    kCaptureModeToggle = 11,
    kCaptureIdle = 99,
};

// The values at program start.
void capture_init();

// The screen's run, from the main screen once the digitizer is ready.
void run_capture();

// The panel's number field: the frame at position, the next new frame's
// number at the append place, or "BKG" in background mode.
void show_capture_counter(uint16_t position);
// Palette entries 8-15: a grey ramp for capture_depth after a grab (1),
// else the working palette's frame or background colours; all 16 loaded.
void set_capture_palette(uint16_t after_grab);
// A new frame at position, blank and used once; 0 when none could be made
// (the alert has been shown).
uint16_t new_frame_at(uint16_t position);
// The depth button of capture_depth selected, the other two not.
void mark_depth_button();

// Draws the panel of the current backgroundMode and installs its gadgets.
void capture_panel_draw();
// The level slider's gadget.
struct Gadget;
Gadget* capture_level_slider();
// Working-palette or capture-palette entries 8 + j for the grey levels of
// depth, into a 16-entry table.
struct PaletteEntry;
void grey_ramp(PaletteEntry* palette, uint8_t depth, bool all);
// The panel's fixed outline, drawn once at start-up.
void capture_panel_decorate();
