/*
 * Runs a small interactive screen and writes each message its windows receive to the event log, so
 * that a script's effect can be read back as text. The entry point resets the tables that a run
 * changes, starts the display, input and window layers in turn, opens and paints a page and a
 * panel, then polls both windows until the program is powered off. The requester borrows the page,
 * so its button's messages arrive there too.
 */
#include "support/test_screen.h"

#include <cstdio>

#include "gfx/display.h"
#include "pc/pc.h"
#include "shell/program_stages.h"
#include "ui/gadget.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/requester.h"
#include "ui/window.h"

namespace testsupport {
namespace {

// Faces without data: every pixel takes the plane on/off colour.
const Image buttonFace = solid_image(40, 16, kScreenButtonColour);
const Image buttonLit = solid_image(40, 16, 6);
const Image okFace = solid_image(40, 12, kScreenButtonColour);

const TextLabel openLabel{15, 0, 0, 4, 4, nullptr, "Open", nullptr};
const TextLabel okLabel{0, 3, 1, 12, 2, nullptr, "OK", nullptr};
const TextLabel goLabel{15, 0, 0, 8, 4, nullptr, "Go", nullptr};
const TextLabel reqTitle{0, kScreenRequesterColour, 0, 76, 106, nullptr, "Sure?", nullptr};

const int16_t reqFrame[] = {0, 0, 199, 0, 199, 49, 0, 49, 0, 0};
const Border reqBorder{0, 0, 0, 0, 0, 5, reqFrame, nullptr};

// 0x2000 is an eighth of the 16-bit range: the knob takes 25 of the slider's 200 columns, leaving
// 175 to travel.
const PropState sliderStart{kPropHoriz | kPropAutoKnob, 0, 0, 0x2000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
PropState sliderState;

// The page's gadgets are linked through their last field, so the tail comes first: the open button
// leads to the toggle, and that to this slider.
Gadget slider{nullptr, 20, 60, 200, 10, kHighlightNone, kActivateOnRelease, kGadgetProp, nullptr, nullptr,
              nullptr, 0, &sliderState, kScreenSlider, nullptr};
// With both activation flags set, one click logs two lines, a down and an up; the other gadgets
// log just the up.
Gadget toggle{&slider, 80, 20, 40, 16, kHighlightImage | kGadgetImageRender,
              kActivateOnPress | kActivateOnRelease, kGadgetButton, &buttonFace, &buttonLit, nullptr, 0,
              nullptr, kScreenToggleButton, nullptr};
Gadget openButton =
    image_button(20, 20, 40, 16, &buttonFace, kScreenOpenButton, kActivateOnRelease, &openLabel, &toggle);

Gadget okButton = image_button(80, 30, 40, 12, &okFace, kScreenOkButton, kActivateOnRelease, &okLabel);
Requester requester{60, 100, 200, 50, &okButton, &reqBorder, &reqTitle, kScreenRequesterColour, nullptr, nullptr};

Gadget panelButton = image_button(10, 10, 40, 16, &buttonFace, kScreenPanelButton, kActivateOnRelease, &goLabel);

Window* open_window(int16_t height, Gadget* gadgets, uint16_t splitLine) {
    WindowSpec request{};
    request.width = 320;
    request.height = height;
    request.pen = 15;
    request.gadgets = gadgets;
    request.splitLine = splitLine;
    request.depth = 3;
    // A failed open ends the run with exit code 1, so callers need no null check.
    Window* w = win_open(&request);
    if (!w) pc::power_off(1);
    return w;
}

const char* class_word(uint32_t msgClass) {
    switch (msgClass) {
        case kMsgMouseButton: return "button";
        case kMsgMouseMove: return "move";
        case kMsgGadgetDown: return "down";
        case kMsgGadgetUp: return "up";
        case kMsgKey: return "key";
        default: return "?";
    }
}

// Reads, logs and answers one message of w, if it has one.
void take(Window* w, const char* name, Window* page) {
    Message* msg = msg_get(w);
    if (!msg) return;
    // Everything needed is copied out before the reply, which gives the message back.
    uint32_t msgClass = msg->msgClass;
    uint16_t code = msg->code;
    Gadget* g = msgClass == kMsgGadgetDown || msgClass == kMsgGadgetUp ? msg->gadget : nullptr;
    int16_t x = msg->mouseX, y = msg->mouseY;
    msg_reply(msg);

    char line[96];
    char id[8] = "-";
    if (g) std::snprintf(id, sizeof id, "%u", g->id);
    std::snprintf(line, sizeof line, "screen %s %s %u %s %d %d", name, class_word(msgClass), code, id, x, y);
    pc::log_event(line);

    // Tested after logging, so the closing key still appears in the log, with code 113.
    if (msgClass == kMsgKey && code == 'q') pc::power_off(0);
    if (msgClass != kMsgGadgetUp) return;
    if (g->id == kScreenOpenButton) req_open(&requester, page);
    if (g->id == kScreenOkButton) req_close(&requester, page);
    if (g->id == kScreenSlider) {
        std::snprintf(line, sizeof line, "screen slider %u", sliderState.horizPot);
        pc::log_event(line);
    }
}

}  // namespace

void test_screen_main() {
    // Each run in the same process starts from the same tables.
    sliderState = sliderStart;
    // The requester outlives a run, and q can end one while it is still open.
    requester.bitmap = nullptr;
    requester.window = nullptr;
    program_power_on();
    gfx_set_mode(kModePlanar16);
    if (!input_init()) pc::power_off(1);
    win_init();

    Window* page = open_window(200, &openButton, 0);
    Window* panel = open_window(43, &panelButton, kScreenPanelLine);
    // Filling comes before the gadgets are drawn, or it would paint over them.
    gfx_fill_window(page, kScreenPageColour);
    win_refresh_gadgets(page);
    gfx_fill_window(panel, kScreenPanelColour);
    win_refresh_gadgets(panel);

    win_to_front(page);
    win_mark_active(page);
    win_to_front(panel);
    pc::log_event("screen ready");
    for (;;) {
        // One message per window each pass, so a busy window cannot hold up the other.
        take(page, "page", page);
        take(panel, "panel", page);
    }
}

}  // namespace testsupport
