#include "shell/alerts.h"

#include <cstdio>
#include <cstring>

#include "movie/busy_pointer.h"
#include "paint/editor_windows.h"
#include "pc/pc.h"
#include "player/player.h"
#include "shell/geometry.h"
#include "shell/main_window.h"
#include "shell/panels.h"
#include "shell/pictures.h"
#include "ui/gadget.h"
#include "ui/requester.h"
#include "ui/window.h"

const char kErrorTexts[kErrorTextCount][kErrorTextSlot] = {
    "No memory available.",
    "No memory to load picture.",
    "Exposure-sheet length overflow.",
    "Can't find kapto driver.",
    "Unable to access kapto digitizer.",
    "No video signal.",
    "Disk full.",
    "Error while saving file.",
    "File not found.",
    "Picture not found.",
    "Bad IFF file.",
    "Picture has wrong size.",
    "Picture has wrong number of colors.",
    "Not an STPX file.",
    "Not enough memory to complete fill.",
    "Can't access disk for R/W operations.",
    "Title file not found.",
};

const char kVersionText[] = "Stopix_Cam  V 1.0  Rev 1";

namespace {

constexpr uint16_t kOkId = 99;
constexpr uint16_t kYesId = 0, kNoId = 1;
constexpr uint8_t kTextPen = 5;

// The title holds "ERROR nn" or a message box's title, the longest of
// which is the version text; the message holds an error text.
constexpr size_t kTitleSize = 31;
static_assert(sizeof kVersionText <= kTitleSize);
char titleBuffer[kTitleSize];
char messageBuffer[kErrorTextSlot];

// --- the alert box -----------------------------------------------------------

const Image kOkFace = solid_image(21, 13, 4);
const TextLabel kOkLabel{0, 0, 0, 2, 3, nullptr, "OK", nullptr};
TextLabel messageLabel;
TextLabel titleLabel;
Gadget okGadget;
Requester alertBox;

// --- the question box --------------------------------------------------------

// The question mark fills the box from (1, 1); the tick sits on the yes
// button, the cross a row above the no button's top.
const Image kTickImage = STOPMO_IMAGE(Tick, 0, 0);
const Image kQuestionMarkImage = STOPMO_IMAGE_THEN(QuestionMark, -18, -85, &kTickImage);
const Image kCrossImage = STOPMO_IMAGE(Cross, 0, -1);

// Lit from the top left: a light edge along the left and top, a dark one
// along the right and bottom.
const int16_t kLightEdge[] = {0, 122, 0, 0, 86, 0};
const int16_t kDarkEdge[] = {86, 1, 86, 122, 1, 122};
const Border kDarkBorder{0, 0, 0, 0, 0, 3, kDarkEdge, nullptr};
const Border kLightBorder{0, 0, 5, 0, 0, 3, kLightEdge, &kDarkBorder};
Gadget noGadget;
Gadget yesGadget;
Requester questionBox;

Requester box(int16_t left, int16_t top, int16_t width, int16_t height, Gadget* gadgets, const Border* border,
              const TextLabel* text, uint8_t background) {
    Requester r{};
    r.left = left;
    r.top = top;
    r.width = width;
    r.height = height;
    r.gadgets = gadgets;
    r.border = border;
    r.text = text;
    r.background = background;
    return r;
}

void log_shown(const char* what, const char* detail) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %s", what, detail);
    pc::log_event(line);
}

// True for the gadget-up message of the gadget `id` (the upper half of the
// class must be clear as well).
bool is_release_of(uint32_t msgClass, const Gadget* gadget, uint16_t id) {
    return msgClass == kMsgGadgetUp && gadget && gadget->id == id;
}

// Every message but the OK button's release is dropped.
void wait_for_ok() {
    while (true) {
        Message* m = msg_get(capturePanel);
        if (!m) continue;
        uint32_t msgClass = m->msgClass;
        const Gadget* gadget = m->gadget;
        msg_reply(m);
        if (is_release_of(msgClass, gadget, kOkId)) return;
    }
}

AlertWatch* watch = nullptr;

// The alert's texts in its buffers, then the box in the bottom strip. The
// log names every alert the program raises, even one that finds no strip
// to open in (screens tried on their own, without the program's windows).
int open_alert(uint16_t number) {
    if (number >= kErrorTextCount) return 0;
    std::snprintf(titleBuffer, sizeof titleBuffer, "ERROR %u", unsigned(number));
    std::snprintf(messageBuffer, sizeof messageBuffer, "%s", kErrorTexts[number]);
    char n[8];
    std::snprintf(n, sizeof n, "%u", unsigned(number));
    log_shown("alert", n);
    if (watch) watch->raised(number);
    return capturePanel && req_open(&alertBox, capturePanel);
}

// The strip comes to the front and waits for OK, with the arrow shown
// even while the watch is up.
void run_alert() {
    uint16_t wasBusy = pointerBusy;
    if (wasBusy) busy_pointer_off();
    win_to_front(capturePanel);
    wait_for_ok();
    if (wasBusy) busy_pointer_on();
}

}  // namespace

AlertWatch::AlertWatch() : outer_(watch) { watch = this; }
AlertWatch::~AlertWatch() { watch = outer_; }

void alerts_init() {
    std::memset(titleBuffer, 0, sizeof titleBuffer);
    std::memset(messageBuffer, 0, sizeof messageBuffer);
    messageLabel = TextLabel{kTextPen, 0, 0, 20, 15, nullptr, messageBuffer, nullptr};
    titleLabel = TextLabel{kTextPen, 0, 0, 20, 7, nullptr, titleBuffer, &messageLabel};
    okGadget = image_button(149, 20, 21, 13, &kOkFace, kOkId, kActivateOnRelease, &kOkLabel);
    alertBox = box(3, 4, 314, 35, &okGadget, nullptr, &titleLabel, 3);

    noGadget = image_button(52, 86, 25, 22, &kCrossImage, kNoId);
    yesGadget = image_button(19, 86, 25, 22, &kQuestionMarkImage, kYesId, kActivateOnRelease, nullptr, &noGadget);
    questionBox = box(0, 0, 86, 123, &yesGadget, &kLightBorder, nullptr, 1);
}

Requester* alert_box() { return &alertBox; }
Requester* question_box() { return &questionBox; }

uint16_t show_error_alert(uint16_t number) {
    // The bottom strip is about to come in front of whatever the player showed.
    frame_in_front = 0;
    if (!open_alert(number)) return 0;
    run_alert();
    win_to_front(editorFileDialog ? editorPicture : mainWindow);
    req_close(&alertBox, capturePanel);
    return 1;
}

uint16_t show_error_alert_editor(uint16_t number) {
    frame_in_front = 0;
    if (!open_alert(number)) return 0;
    run_alert();
    win_to_front(editorPicture);
    win_to_front(editorPanel);
    req_close(&alertBox, capturePanel);
    return 1;
}

uint16_t show_error_alert_capture(uint16_t number) {
    if (!open_alert(number)) return 0;
    wait_for_ok();
    req_close(&alertBox, capturePanel);
    return 1;
}

uint16_t show_message(const char* text) {
    frame_in_front = 0;
    std::snprintf(titleBuffer, sizeof titleBuffer, "%s", text);
    messageBuffer[0] = '\0';
    if (!capturePanel || !req_open(&alertBox, capturePanel)) return 0;
    log_shown("message", titleBuffer);
    run_alert();
    win_to_front(mainWindow);
    req_close(&alertBox, capturePanel);
    win_mark_active(mainWindow);
    return 1;
}

uint16_t ask_yes_no(Window* window, int16_t x, int16_t y) {
    questionBox.left = x;
    questionBox.top = int16_t(y - layoutOffset);
    if (!window || !req_open(&questionBox, window)) return 0;
    pc::log_event("question");
    uint16_t answer;
    while (true) {
        Message* m = msg_get(window);
        if (!m) continue;
        uint32_t msgClass = m->msgClass;
        const Gadget* gadget = m->gadget;
        msg_reply(m);
        if (is_release_of(msgClass, gadget, kYesId)) {
            answer = 1;
            break;
        }
        if (is_release_of(msgClass, gadget, kNoId)) {
            answer = 0;
            break;
        }
    }
    req_close(&questionBox, window);
    return answer;
}
