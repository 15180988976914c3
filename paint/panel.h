// The editor's panel: its gadgets and their ids, the layouts that choose
// which of them are in the chain, the gadget handler, the right-button
// areas, the colour indicators, the palette editor and the function keys.
#pragma once
#include <cstdint>

struct Gadget;

// Gadget ids, as messages carry them.
enum PanelGadgetId : uint16_t {
    kGadEllipse = 1,
    kGadRectangle = 2,
    kGadText = 3,
    kGadFill = 4,
    kGadLine = 5,
    kGadFreehand = 6,
    kGadCut = 7,
    kGadZoom = 8,
    kGadExit = 10,
    kGadPalette = 11,
    kGadClear = 12,
    kGadLineTest = 13,
    kGadNewFrame = 23,
    kGadPreviousFrame = 24,
    kGadNextFrame = 25,
    kGadUndo = 26,
    kGadBackground = 27,
    kGadZoomLeft = 30,
    kGadZoomRight = 31,
    kGadZoomDown = 32,
    kGadZoomUp = 33,
    kGadZoomIn = 34,
    kGadZoomOut = 35,
    kGadZoomLeave = 36,
    kGadBrush1 = 40,  // to 43
    kGadBrush4 = 43,
    kGadLibrary = 44,  // never in a chain: the right click on the cut gadget
    kGadLibraryBack = 45,
    kGadLibraryLoad = 46,
    kGadLibraryCut = 47,
    kGadColour0 = 50,  // to 57
    kGadColour7 = 57,
    kGadPaletteDone = 58,
    kGadPaletteReset = 60,
    kGadBlueSlider = 61,
    kGadGreenSlider = 62,
    kGadRedSlider = 63,
    kGadRedDown = 64,
    kGadRedUp = 65,
    kGadGreenDown = 66,
    kGadGreenUp = 67,
    kGadBlueDown = 68,
    kGadBlueUp = 69,
};

// panel_draw's layouts.
enum PanelLayout : uint8_t {
    kLayoutNormal = 0,
    kLayoutPaletteEditor = 1,
    kLayoutZoom = 3,
    kLayoutNormalFromZoom = 4,  // the normal gadgets, drawn as zoom ends
    kLayoutLibrary = 5,
};

// The panel's interface colours.
constexpr uint8_t kPanelFill = 3;
constexpr uint8_t kBevelLight = 1;
constexpr uint8_t kBevelDark = 0;
constexpr uint8_t kSliderTrack = 1;
constexpr uint8_t kSliderOutline = 6;

// The gadget record of an id (also those not in the chain now), or null.
Gadget* panel_gadget(uint16_t id);

void panel_draw(uint8_t layout);
void colour_indicators_draw();
void frame_number_draw();
void tool_gadget_select(uint8_t tool);
void brush_gadget_select(uint8_t id);
void gadget_set_selected(Gadget* gadget, uint16_t selected);
// The pictures of the line-test switch and the background gadget for the
// mode: line-test pictures or the normal ones, frame or background face.
void mode_gadget_pictures(uint16_t lineTest);
void background_gadget_picture();
// The rectangle's and ellipse's faces for their variants.
void shape_gadget_pictures();

// A gadget message of the panel; its press position is in mouseX, mouseY
// (panel coordinates).
void gadget_handler(uint32_t msgClass, Gadget* gadget, uint8_t layout);
// A right press on the shown panel, in screen rows.
void panel_right_press(int16_t x, int16_t y);
void palette_editor();
void function_key(uint16_t code);

// Function-key codes.
constexpr uint16_t kKeyF1 = 315;
constexpr uint16_t kKeyF2 = 316;
constexpr uint16_t kKeyF3 = 317;
constexpr uint16_t kKeyF4 = 318;
constexpr uint16_t kKeyF5 = 319;
constexpr uint16_t kKeyF6 = 320;
constexpr uint16_t kKeyF7 = 321;
constexpr uint16_t kKeyF10 = 324;

// The exit gadget's action: the picture goes back into the movie and the
// loop ends.
void leave_action();
