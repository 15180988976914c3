// The player's control panel: its two faces of gadgets, the counters and
// the fixed outlines. The panel is drawn in the working palette's frame
// colours, since it shares the display with the frames.
#include <cstdio>
#include <cstring>

#include "movie/sheet.h"
#include "movie/speed.h"
#include "player/player.h"
#include "player/player_controls.h"
#include "shell/list_display.h"
#include "shell/main_layout.h"
#include "shell/panels.h"
#include "shell/pictures.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

// A picture of the two colours: planes it does not pick stay clear.
Image two_colour(Image image) {
    image.planeOnOff = 0;
    return image;
}

// The panel shows in the movie's own frame colours, of which only 0 and 1
// are sure to differ; every picture here is drawn in those two. The
// transport buttons are the main screen's pictures in that pair.
const Image playLooped = two_colour(STOPMO_IMAGE(PlayLooped, 0, 0));
const Image stepForward = two_colour(STOPMO_IMAGE(StepForward, 0, 0));
const Image stepBack = two_colour(STOPMO_IMAGE(StepBack, 0, 0));
const Image fastForward = two_colour(STOPMO_IMAGE(FastForward, 0, 0));
const Image playOnce = two_colour(STOPMO_IMAGE(Play, 0, 0));
const Image stop = two_colour(STOPMO_IMAGE(Stop, 0, 0));
const Image rewind = two_colour(STOPMO_IMAGE(Rewind, 0, 0));
const Image exitButton = STOPMO_IMAGE(PlayerExit, 0, 0);
const Image faster = STOPMO_IMAGE(PlayerFaster, 0, 0);
const Image slower = STOPMO_IMAGE(PlayerSlower, 0, 0);
const Image knob = STOPMO_IMAGE(PlayerKnob, 0, 0);
// The toggle's pictures sit inside its black box.
const Image transportFaceImage = STOPMO_IMAGE(FaceSpeedDial, 2, 2);
const Image speedFaceImage = STOPMO_IMAGE(FaceFilm, 2, 2);

const Image counterBox = solid_image(32, 9, 0);
const Image toggleBox = solid_image(39, 38, 1);

constexpr int16_t kFaceX0 = 82, kFaceY0 = 5, kFaceX1 = 284, kFaceY1 = 38;
constexpr int16_t kToggleX = 2, kToggleY = 3;
constexpr int16_t kCounterX = 44, kFrameCounterY = 11, kExposureCounterY = 24;
constexpr int16_t kCounterTextX = 49;
constexpr uint8_t kCounterPen = 1, kSharedTextPen = 5;

// The slider's outline on the speed face: 126 x 18 round the slider.
const int16_t sliderOutlinePoints[] = {0, 0, 125, 0, 125, 17, 0, 17, 0, 0};
const Border sliderOutline{121, 12, 1, 0, 0, 5, sliderOutlinePoints, nullptr};

// The fixed outlines: round the whole panel, a shadow under and right of
// the face toggle's box, and a frame round each counter.
const int16_t panelPoints[] = {0, 0, 319, 0, 319, 41, 0, 41, 0, 0};
const int16_t toggleShadowPoints[] = {34, 0, 34, 36, -3, 36};
const int16_t counterPoints[] = {0, 0, 33, 0, 33, 10, 0, 10, 0, 0};
const Border exposureFrame{43, 23, 1, 0, 0, 5, counterPoints, nullptr};
const Border frameFrame{43, 10, 1, 0, 0, 5, counterPoints, &exposureFrame};
const Border toggleShadow{7, 5, 6, 0, 0, 3, toggleShadowPoints, &frameFrame};
const Border panelOutline{0, 1, 1, 0, 0, 5, panelPoints, &toggleShadow};

// The slider's knob is 12 of its 124 pixels wide.
constexpr uint16_t kKnobBody = 6343;
PropState sliderState{kPropHoriz | kPropNoBorder, 32768, 0, kKnobBody, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Both faces' lists end in the exit button and the face toggle.
Gadget toggleGadget = image_button(kToggleX, kToggleY, 39, 38, &transportFaceImage, kFaceToggle);
Gadget exitGadget = image_button(288, 9, 23, 24, &exitButton, kPlayerExit);
Gadget rewindGadget = image_button(85, 9, 23, 24, &rewind, kRewind);
Gadget stopGadget = image_button(114, 9, 23, 24, &stop, kStop);
Gadget playOnceGadget = image_button(143, 9, 23, 24, &playOnce, kPlayOnce);
Gadget fastForwardGadget = image_button(172, 9, 23, 24, &fastForward, kFastForward);
Gadget stepBackGadget = image_button(230, 9, 23, 24, &stepBack, kStepBack);
Gadget stepForwardGadget = image_button(259, 9, 23, 24, &stepForward, kStepForward);
Gadget playLoopedGadget = image_button(201, 9, 23, 24, &playLooped, kPlayLooped);
Gadget slowerGadget = image_button(85, 6, 32, 33, &slower, kSlower);
Gadget sliderGadget{nullptr, 122, 13, 124, 16, kGadgetImageRender | kHighlightNone, kActivateOnPress, kGadgetProp,
                    &knob,   nullptr, nullptr, 0, &sliderState, kPlayerSlider, nullptr};
Gadget fasterGadget = image_button(253, 6, 32, 33, &faster, kFaster);

// Transport face: 0, 1, 5, 2, 17, 4, 6, then the shared 11, 10.
Gadget* const transportList[] = {&playLoopedGadget, &stepForwardGadget, &stepBackGadget, &fastForwardGadget,
                                 &playOnceGadget,   &stopGadget,        &rewindGadget,   &exitGadget,
                                 &toggleGadget};
// Speed face: 7, 8, 9, then the shared 11, 10.
Gadget* const speedList[] = {&fasterGadget, &sliderGadget, &slowerGadget, &exitGadget, &toggleGadget};

template <size_t N>
Gadget* link(Gadget* const (&list)[N]) {
    for (size_t i = 0; i + 1 < N; ++i) list[i]->next = list[i + 1];
    list[N - 1]->next = nullptr;
    return list[0];
}

Gadget* transport_gadgets() { return link(transportList); }
Gadget* speed_gadgets() { return link(speedList); }

// The entry at a position; past the last entry every position is blank.
uint16_t entry_at(int16_t pos) {
    return pos >= 0 && pos < int16_t(exposureSheet.count) ? exposureSheet.entries[pos] : 0;
}

void counter_text(const char* text, int16_t x, int16_t y) {
    std::memcpy(rowText[kNumberLabel], text, 4);
    draw_text_labels(playerPanel, &rowLabels[kNumberLabel], x, y);
}

}  // namespace

uint16_t& playerKnob = sliderState.horizPot;

Gadget* player_gadget(uint16_t id) {
    for (Gadget* g : transportList)
        if (g->id == id) return g;
    for (Gadget* g : speedList)
        if (g->id == id) return g;
    return nullptr;
}

void draw_player_counters() {
    ptr_hide();
    auto pos = int16_t(play_position);
    rowLabels[kNumberLabel].frontPen = kCounterPen;

    draw_image(playerPanel, &counterBox, kCounterX, kFrameCounterY);
    char text[8];
    std::snprintf(text, sizeof text, "%d", int(entry_at(pos)));
    counter_text(text, int16_t(kCounterTextX + (3 - int16_t(std::strlen(text))) * 8), kFrameCounterY);

    draw_image(playerPanel, &counterBox, kCounterX, kExposureCounterY);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", pos + 1);
    char padded[4] = "000";
    size_t n = std::strlen(digits);
    if (n <= 3) std::memcpy(padded + 3 - n, digits, n);
    counter_text(padded, kCounterTextX, kExposureCounterY);

    rowLabels[kNumberLabel].frontPen = kSharedTextPen;
    ptr_show();
}

void set_player_face(uint16_t face) {
    ptr_hide();
    win_set_pen(playerPanel, 0);
    win_fill_rect(playerPanel, kFaceX0, kFaceY0, kFaceX1, kFaceY1);
    draw_image(playerPanel, &toggleBox, kToggleX, kToggleY);
    if (face == kSpeedFace) {
        draw_border(playerPanel, &sliderOutline, 0, 0);
        toggleGadget.render = &speedFaceImage;
        playerPanel->gadgets = speed_gadgets();
        prop_modify(&sliderGadget, playerPanel, nullptr, kPropHoriz | kPropNoBorder, playerKnob, 0, 0, 0, 1);
    } else {
        toggleGadget.render = &transportFaceImage;
        playerPanel->gadgets = transport_gadgets();
    }
    gad_refresh(playerPanel->gadgets, playerPanel, nullptr, -1);
    ptr_show();
}

void player_panel_decorate() {
    ptr_hide();
    draw_border(playerPanel, &panelOutline, 0, 0);
    ptr_show();
}
