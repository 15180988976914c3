// The capture panel: the gadgets of its two modes, the frames and marks
// drawn round them, the number field, and the palette the screen shows.
// The panel uses the main screen's interface colours 0-7; the picture
// above it shows in colours 8-15.
#include <cstdio>
#include <cstring>

#include "gfx/display.h"
#include "movie/sheet.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "player/capture.h"
#include "player/capture_live.h"
#include "shell/list_display.h"
#include "shell/main_layout.h"
#include "shell/panels.h"
#include "shell/pictures.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

// Draws the capture panel from fixed tables of images, gadgets and outlines, and loads the
// screen's colours. capture_panel_draw reads backgroundMode, paints the ground and outlines,
// chains that mode's gadgets into the window and refreshes them; the same gadget objects serve
// both modes, so their links, pictures and flags are set again at each draw. The counter and the
// depth buttons can then be redrawn alone. Drawing goes on between ptr_hide and ptr_show in the
// functions that paint over the panel's ground, so a new way out of one of them must still reach
// ptr_show.
const Image nextImage = STOPMO_IMAGE(NotchRight, 0, 0);
const Image previousImage = STOPMO_IMAGE(NotchLeft, 0, 0);
const Image exitImage = STOPMO_IMAGE(CaptureExit, 0, 0);
const Image takeImage = STOPMO_IMAGE(CaptureTake, 0, 0);
const Image grabImage = STOPMO_IMAGE(CaptureGrab, 0, 0);
const Image levelDownImage = STOPMO_IMAGE(LevelDown, 0, 0);
const Image levelUpImage = STOPMO_IMAGE(LevelUp, 0, 0);
const Image knobImage = STOPMO_IMAGE(LevelKnob, 0, 0);
const Image frameModeImage = STOPMO_IMAGE(CaptureModeFrame, 0, 0);
const Image backgroundModeImage = STOPMO_IMAGE(CaptureModeBackground, 0, 0);
const Image brightImage = STOPMO_IMAGE(Bright, 0, 0);
const Image darkImage = STOPMO_IMAGE(Dark, 0, 0);

// The depth buttons are plain light boxes; the selected one shows
// complemented, its digit with it.
const Image depthBox = solid_image(14, 11, 2);
const Image counterBox = solid_image(32, 9, 1);
// While time-lapse runs the number field is yellow: the screen is taking
// frames by itself.
const Image lapseCounterBox = solid_image(32, 9, 5);

constexpr uint8_t kPanelColour = 3;
constexpr uint8_t kSliderColour = 1;
constexpr uint8_t kOutlineColour = 0;
constexpr uint8_t kCounterPen = 0, kSharedTextPen = 5;
constexpr int16_t kCounterX = 161, kCounterY = 18, kCounterTextX = 166;

// The labels sit one cell in from each button's corner: (28, 26), (47, 26)
// and (66, 26) on the panel.
const TextLabel label2{0, 2, 0, 3, 1, nullptr, "2", nullptr};
const TextLabel label4{0, 2, 0, 3, 1, nullptr, "4", nullptr};
const TextLabel label8{0, 2, 0, 3, 1, nullptr, "8", nullptr};

// The knob is 8 of the slider's 50 pixels.
constexpr uint16_t kKnobBody = 10486;
// The knob's share is 8/50 of 65536, 10485.76, rounded to 10486. The position given here does not
// last: capture_panel_draw puts capture_slider_value in its place.
PropState sliderState{kPropHoriz | kPropNoBorder, 0x7FFF, 0, kKnobBody, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      kSliderColour};

Gadget nextGadget = image_button(198, 14, 17, 16, &nextImage, kCaptureNext);
Gadget previousGadget = image_button(139, 14, 17, 16, &previousImage, kCapturePrevious);
Gadget exitGadget = image_button(283, 9, 23, 24, &exitImage, kCaptureExit);
Gadget takeGadget = image_button(254, 9, 23, 24, &takeImage, kCaptureTake);
Gadget grabGadget = image_button(225, 9, 23, 24, &grabImage, kCaptureGrab);
// The gadgets are named by planes, their labels by grey levels: 3 planes give 8 levels, 2 give 4
// and 1 gives 2.
Gadget depth3Gadget = image_button(63, 25, 14, 11, &depthBox, kCaptureDepth3, kActivateOnPress, &label8);
Gadget depth2Gadget = image_button(44, 25, 14, 11, &depthBox, kCaptureDepth2, kActivateOnPress, &label4);
Gadget depth1Gadget = image_button(25, 25, 14, 11, &depthBox, kCaptureDepth1, kActivateOnPress, &label2);
Gadget levelDownGadget = image_button(81, 8, 13, 13, &levelDownImage, kCaptureLevelDown);
Gadget sliderGadget{nullptr, 26, 9, 50, 11, kGadgetImageRender | kHighlightNone, kActivateOnPress, kGadgetProp,
                    &knobImage, nullptr, nullptr, 0, &sliderState, kCaptureLevelSlider, nullptr};
Gadget levelUpGadget = image_button(8, 8, 13, 13, &levelUpImage, kCaptureLevelUp);
Gadget modeGadget = image_button(108, 9, 23, 24, &frameModeImage, kCaptureModeToggle);

// The two lists share their tail from the exit button on.
Gadget* const frameList[] = {&nextGadget, &previousGadget, &exitGadget,    &takeGadget,   &grabGadget,
                             &levelDownGadget, &sliderGadget, &levelUpGadget, &modeGadget};
// The depth buttons stand together at the head, depth3Gadget first, because mark_depth_button
// refreshes a run of three starting there.
Gadget* const backgroundList[] = {&depth3Gadget,    &depth2Gadget, &depth1Gadget,  &exitGadget, &takeGadget,
                                  &grabGadget, &levelDownGadget, &sliderGadget, &levelUpGadget, &modeGadget};

// Chains the gadgets in array order, ends the chain with null and returns its head. The shared
// gadgets get the same successors from either list, so linking one mode does not upset the other.
template <size_t N>
Gadget* link(Gadget* const (&list)[N]) {
    for (size_t i = 0; i + 1 < N; ++i) list[i]->next = list[i + 1];
    list[N - 1]->next = nullptr;
    return list[0];
}

// Outlines one pixel outside the controls they frame.
const int16_t buttonPoints[] = {0, 0, 24, 0, 24, 25, 0, 25, 0, 0};
const int16_t counterPoints[] = {0, 0, 33, 0, 33, 10, 0, 10, 0, 0};
const int16_t levelPoints[] = {0, 0, 14, 0, 14, 14, 0, 14, 0, 0};
// This one lies two pixels out: the slider starts at x 26, its outline at 24, and
// capture_panel_draw fills the gap between with kSliderColour.
const int16_t sliderPoints[] = {0, 0, 53, 0, 53, 14, 0, 14, 0, 0};
const int16_t depthPoints[] = {0, 0, 15, 0, 15, 12, 0, 12, 0, 0};

// Five points close the box by coming back to the first. For the mode button, 23 wide at x 108,
// the outline starts at 107 and ends at 107 + 24 = 131, the first column past the button.
constexpr Border outline(int16_t x, int16_t y, const int16_t* points, const Border* next = nullptr) {
    return Border{x, y, kOutlineColour, 0, 0, 5, points, next};
}
// Each border points to one declared above it, so the chains are built from their ends. grabFrame
// heads the chain drawn in both modes, depth2Frame the one drawn in background mode only.
const Border sliderFrame = outline(24, 7, sliderPoints);
const Border levelDownFrame = outline(80, 7, levelPoints, &sliderFrame);
const Border levelUpFrame = outline(7, 7, levelPoints, &levelDownFrame);
const Border counterFrame = outline(160, 17, counterPoints, &levelUpFrame);
const Border modeFrame = outline(107, 8, buttonPoints, &counterFrame);
const Border exitFrame = outline(282, 8, buttonPoints, &modeFrame);
const Border takeFrame = outline(253, 8, buttonPoints, &exitFrame);
const Border grabFrame = outline(224, 8, buttonPoints, &takeFrame);
const Border depth8Frame = outline(62, 24, depthPoints);
const Border depth4Frame = outline(43, 24, depthPoints, &depth8Frame);
const Border depth2Frame = outline(24, 24, depthPoints, &depth4Frame);

// Round the whole panel, once.
const int16_t panelPoints[] = {0, 0, 319, 0, 319, 41, 0, 41, 0, 0};
const Border panelOutline{0, 1, 1, 0, 0, 5, panelPoints, nullptr};

// Brightest first: ramp entry 0 is colour 0 of a grab.
constexpr uint8_t kGreyRamp[8] = {0x3C, 0x34, 0x2C, 0x20, 0x18, 0x10, 0x08, 0x00};

PaletteEntry capturePalette[16];

// Copies exactly four bytes, three characters and the closing null, so text must have four
// readable bytes and at most three characters. The copy stays in rowText for a later draw without
// a new number.
void counter_text(const char* text, int16_t x) {
    std::memcpy(rowText[kNumberLabel], text, 4);
    draw_text_labels(capturePanel, &rowLabels[kNumberLabel], x, kCounterY);
}

}  // namespace

Gadget* capture_level_slider() { return &sliderGadget; }

// Spreads the levels over the eight ramp entries; depth must be 1 to 3. Depth 2 has 4 levels and
// step 7 / 3 = 2, which picks 0x3C, 0x2C, 0x18 and 0x08; depth 1 has step 7 and picks the two
// ends.
void grey_ramp(PaletteEntry* palette, uint8_t depth, bool all) {
    int levels = 1 << depth;
    int step = 7 / (levels - 1);
    for (int j = 0; j < 8; ++j) {
        if (j >= levels && !all) break;
        // With all set, entries past the last level repeat the lightest grey; without it the loop
        // has stopped and they keep their old colours.
        uint8_t v = kGreyRamp[j < levels ? step * j : 0];
        palette[8 + j] = PaletteEntry{v, v, v, 0};
    }
}

void set_capture_palette(uint16_t after_grab) {
    std::memcpy(capturePalette, kMainPalette, 8 * sizeof(PaletteEntry));
    // Skins are asked about first, since they use the planes a one-plane grab leaves free and need
    // all eight colours. With no grab, the colours come from workingPalette entries 8-15 in
    // background mode, 0-7 in frame mode.
    if (after_grab && capture_skins_shown())
        skin_palette(capturePalette);
    else if (after_grab)
        grey_ramp(capturePalette, capture_depth, true);
    else
        std::memcpy(capturePalette + 8, workingPalette + (backgroundMode ? 8 : 0), 8 * sizeof(PaletteEntry));
    gfx_set_palette(capturePalette, 16);
}

void show_capture_counter(uint16_t position) {
    ptr_hide();
    // The box wipes the old number, so it must be drawn before the text.
    draw_image(capturePanel, captureLive.timeLapse ? &lapseCounterBox : &counterBox, kCounterX, kCounterY);
    rowLabels[kNumberLabel].frontPen = kCounterPen;
    const ExposureSheet& s = exposureSheet;
    if (backgroundMode) {
        counter_text("BKG", kCounterTextX);
    } else {
        char text[8];
        bool known = true;
        // Inside the sheet the field shows the frame exposed there, 0 for a blank entry. At the
        // append place it shows the highest number so far plus one, as long as the table has room.
        if (position < s.count)
            std::snprintf(text, sizeof text, "%d", int(s.entries[position]));
        else if (s.highestFrame < kSheetEntries)
            std::snprintf(text, sizeof text, "%d", int(s.highestFrame) + 1);
        else
            known = false;
        // Right-aligned in three cells of 8 pixels: "7" starts at 166 + 16 = 182, "42" at 174 and
        // "123" at 166.
        if (known)
            counter_text(text, int16_t(kCounterTextX + (3 - int16_t(std::strlen(text))) * 8));
        else
            // Every number is handed out: the field keeps what it showed last.
            draw_text_labels(capturePanel, &rowLabels[kNumberLabel], kCounterTextX, kCounterY);
    }
    // The label is borrowed from a shared table, so its pen is put back for the next user.
    rowLabels[kNumberLabel].frontPen = kSharedTextPen;
    ptr_show();
}

void mark_depth_button() {
    Gadget* buttons[] = {&depth1Gadget, &depth2Gadget, &depth3Gadget};
    for (int d = 1; d <= 3; ++d) {
        Gadget* g = buttons[d - 1];
        if (d == capture_depth)
            g->flags |= kGadgetSelected;
        else
            g->flags &= uint16_t(~kGadgetSelected);
    }
    gad_refresh(&depth3Gadget, capturePanel, nullptr, 3);
}

void capture_panel_draw() {
    Window* w = capturePanel;
    ptr_hide();
    win_set_pen(w, kPanelColour);
    // Stays inside panelOutline, which is drawn only once and would not come back if this fill
    // covered it. It also clears what the other mode left behind.
    win_fill_rect(w, 3, 4, 317, 39);
    draw_border(w, &grabFrame, 0, 0);
    if (backgroundMode) {
        draw_border(w, &depth2Frame, 0, 0);
        draw_image(w, &brightImage, 8, 25);
        draw_image(w, &darkImage, 81, 25);
        draw_text_labels(w, &label2, 25, 25);
        draw_text_labels(w, &label4, 44, 25);
        draw_text_labels(w, &label8, 63, 25);
    }
    win_set_pen(w, kSliderColour);
    win_fill_rect(w, 25, 8, 76, 20);
    if (backgroundMode) {
        w->gadgets = link(backgroundList);
        modeGadget.render = &backgroundModeImage;
        // Selects the 8-level button without looking at capture_depth; mark_depth_button is what
        // brings the buttons in line with that value.
        depth1Gadget.flags &= uint16_t(~kGadgetSelected);
        depth2Gadget.flags &= uint16_t(~kGadgetSelected);
        depth3Gadget.flags |= kGadgetSelected;
    } else {
        w->gadgets = link(frameList);
        modeGadget.render = &frameModeImage;
    }
    // Set before the refresh, so that the knob is drawn where the user left it.
    sliderState.horizPot = capture_slider_value;
    gad_refresh(w->gadgets, w, nullptr, -1);
    ptr_show();
}

void capture_panel_decorate() {
    ptr_hide();
    gfx_fill_window(capturePanel, kPanelColour);
    draw_border(capturePanel, &panelOutline, 0, 0);
    ptr_show();
}
