// The main screen's layout. Gadget tops and panel positions are kept as
// many lines lower as the layout offset (35) and moved up into place: the
// gadget tops once at start-up, the panel positions at each drawing.
#include "shell/main_layout.h"

#include "gfx/display.h"
#include "gfx/planes.h"
#include "movie/speed.h"
#include "shell/geometry.h"
#include "shell/main_window.h"
#include "shell/pictures.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

//                                    blue green red
const PaletteEntry kMainPalette[16] = {
    {4, 4, 4, 0},    {50, 32, 50, 0}, {56, 56, 56, 0}, {24, 0, 24, 0},
    {12, 28, 56, 0}, {4, 52, 56, 0},  {24, 36, 12, 0}, {52, 32, 0, 0},
    {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},
    {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},    {63, 63, 63, 0},
};

namespace {

const Image leftPanel = solid_image(85, 200, 1);
const Image listColumn = solid_image(30, 166, 3);

const Image snail = STOPMO_IMAGE(Snail, 0, 0);
const Image hare = STOPMO_IMAGE(Hare, 0, 0);

const Image playLooped = STOPMO_IMAGE(PlayLooped, 0, 0);
const Image stepForward = STOPMO_IMAGE(StepForward, 0, 0);
const Image stepBack = STOPMO_IMAGE(StepBack, 0, 0);
const Image fastForward = STOPMO_IMAGE(FastForward, 0, 0);
const Image play = STOPMO_IMAGE(Play, 0, 0);
const Image stop = STOPMO_IMAGE(Stop, 0, 0);
const Image rewind = STOPMO_IMAGE(Rewind, 0, 0);
const Image notchRight = STOPMO_IMAGE(NotchRight, 0, 0);
const Image notchLeft = STOPMO_IMAGE(NotchLeft, 0, 0);
const Image speedKnob = STOPMO_IMAGE(SpeedKnob, 0, 0);
const Image pencilPaper = STOPMO_IMAGE(PencilPaper, 0, 0);
const Image brush = STOPMO_IMAGE(Brush, 0, 0);
const Image clapperboard = STOPMO_IMAGE(Clapperboard, 0, 0);
const Image dustbin = STOPMO_IMAGE(Dustbin, 0, 0);
const Image exitDoor = STOPMO_IMAGE(ExitDoor, 0, 0);
const Image filingCabinet = STOPMO_IMAGE(FilingCabinet, 0, 0);
// The arrows are a little wider than their buttons and sit off their corner.
const Image listDown = STOPMO_IMAGE(ListDown, -2, 0);
const Image listUp = STOPMO_IMAGE(ListUp, -1, -2);

// The speed slider's knob is its picture; the container shows the track.
constexpr PropState speedSliderStart{kPropHoriz | kPropNoBorder, 32768, 0, 7282, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
// The scroll bar's knob fills the bar until the list is longer than a page.
constexpr PropState scrollBarStart{kPropVert | kPropNoBorder | kPropAutoKnob, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};

PropState speedSlider = speedSliderStart;
PropState scrollBar = scrollBarStart;

constexpr uint16_t kDownUp = kActivateOnPress | kActivateOnRelease;

// The chain in this order; tops as kept, 35 lines below the screen.
const Gadget mainGadgetsStart[kMainGadgetCount] = {
    image_button(223, 197, 23, 24, &playLooped, kPlayLoopedId),
    image_button(283, 197, 23, 24, &stepForward, kStepForwardId),
    image_button(253, 197, 23, 24, &stepBack, kStepBackId),
    image_button(193, 197, 23, 24, &fastForward, kFastForwardId),
    image_button(163, 197, 23, 24, &play, kPlayOnceId),
    image_button(133, 197, 23, 24, &stop, kStopId),
    image_button(103, 197, 23, 24, &rewind, kRewindId),
    image_button(251, 161, 17, 16, &notchRight, kSpeedUpId),
    Gadget{nullptr, 160, 163, 90, 12, kGadgetImageRender | kHighlightNone, kActivateOnPress, kGadgetProp,
           &speedKnob, nullptr, nullptr, 0, &speedSlider, kSpeedSliderId, nullptr},
    image_button(142, 161, 17, 16, &notchLeft, kSpeedDownId),
    // Only a place to click: the rows are the list display's own drawing.
    Gadget{nullptr, 52, 55, 24, 159, kHighlightNone, kActivateOnPress, kGadgetButton, nullptr, nullptr, nullptr,
           0, nullptr, kListRowsId, nullptr},
    image_button(97, 47, 59, 48, &pencilPaper, kLineTestId),
    image_button(170, 40, 57, 48, &brush, kPaintEditorId),
    image_button(237, 46, 74, 47, &clapperboard, kCaptureGadgetId),
    image_button(94, 101, 56, 47, &dustbin, kClearId),
    image_button(250, 100, 60, 51, &exitDoor, kExitId),
    image_button(162, 95, 77, 47, &filingCabinet, kLoadSaveId),
    image_button(8, 202, 23, 21, &listDown, kListDownId, kDownUp),
    image_button(9, 50, 23, 21, &listUp, kListUpId, kDownUp),
    Gadget{nullptr, 15, 76, 10, 121, kHighlightNone, kActivateOnPress, kGadgetProp, nullptr, nullptr, nullptr, 0,
           &scrollBar, kListScrollBarId, nullptr},
};

Gadget mainGadgets[kMainGadgetCount];

// A panel position as kept, moved up to where it shows.
int16_t lifted(int16_t storedY) { return int16_t(storedY - layoutOffset); }

void pen(uint8_t colour) { win_set_pen(mainWindow, colour); }

void line(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    win_line(mainWindow, x0, lifted(y0), x1, lifted(y1));
}

void outline(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    line(x0, y0, x1, y0);
    line(x1, y0, x1, y1);
    line(x1, y1, x0, y1);
    line(x0, y1, x0, y0);
}

void fill(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    win_fill_rect(mainWindow, x0, lifted(y0), x1, lifted(y1));
}

// The picture buttons' drop shadows, down and right of each.
struct Box {
    int16_t x0, y0, x1, y1;
};
constexpr Box kShadows[] = {
    {101, 50, 159, 97}, {174, 43, 230, 90}, {241, 49, 314, 95},
    {98, 104, 153, 150}, {166, 98, 242, 144}, {254, 103, 313, 153},
};

void picture(const Image* image, int16_t x, int16_t y) { draw_image(mainWindow, image, x, lifted(y)); }

}  // namespace

uint16_t& mainKnob = speedSlider.horizPot;

Gadget* main_gadgets() { return &mainGadgets[0]; }

Gadget* main_gadget(uint16_t id) {
    for (Gadget* g = main_gadgets(); g; g = g->next)
        if (g->id == id) return g;
    return nullptr;
}

void gadgets_shift_up() {
    // Start-up may run more than once in one process; each run starts
    // from the gadgets as laid out.
    speedSlider = speedSliderStart;
    scrollBar = scrollBarStart;
    for (int i = 0; i < kMainGadgetCount; ++i) {
        mainGadgets[i] = mainGadgetsStart[i];
        mainGadgets[i].next = i + 1 < kMainGadgetCount ? &mainGadgets[i + 1] : nullptr;
        mainGadgets[i].top = int16_t(mainGadgets[i].top - layoutOffset);
    }
}

void main_panel_draw() {
    ptr_hide();
    picture(&leftPanel, 0, 35);
    pen(0);
    line(85, 35, 85, 234);
    // The scroll bar's trough.
    pen(6);
    outline(13, 74, 26, 198);
    pen(3);
    fill(14, 75, 25, 197);
    // The list's frame.
    pen(6);
    outline(47, 49, 78, 216);
    // The speed slider's track.
    line(158, 176, 250, 176);
    line(158, 161, 250, 161);
    pen(1);
    fill(159, 162, 251, 175);
    // The two number boxes.
    pen(6);
    outline(169, 182, 202, 192);
    outline(207, 182, 240, 192);
    picture(&listColumn, 48, 50);
    picture(&snail, 103, 161);
    picture(&hare, 274, 161);
    pen(0);
    for (const auto& s : kShadows) fill(s.x0, s.y0, s.x1, s.y1);
    pen(1);
    ptr_show();
}

void main_screen_draw() {
    ptr_hide();
    win_to_front(mainWindow);
    win_mark_active(mainWindow);
    gfx_clear_planes(mainWindow->bitmap.planes[0], kPlaneBytes, 0, 0x0F);
    gfx_set_planes(mainWindow->bitmap.planes[0], kPlaneBytes, 0, 0x03);
    gfx_set_palette(kMainPalette, 16);
    gfx_set_border(0);
    main_panel_draw();
    mainWindow->gadgets = main_gadgets();
    win_refresh_gadgets(mainWindow);
    ptr_show();
}
