// The numbered error alert, the message box and the yes/no question.
//
// The alert and the message box are one box in the bottom strip (a
// requester in the capture panel): a title line, a text line and an OK
// button. The question is a box of pictures only, a tick and a cross, in
// the window that asks. Each runs its own short loop and returns when the
// user has answered; nothing else can be done meanwhile.
#pragma once
#include <cstdint>

struct Window;

constexpr uint16_t kErrorTextCount = 17;
constexpr int kErrorTextSlot = 78;

// The error texts, shown by number.
extern const char kErrorTexts[kErrorTextCount][kErrorTextSlot];

// The numbers of the error texts, as every caller of the alerts names them.
enum AlertNumber : uint16_t {
    kAlertNoMemory = 0,            // "No memory available."
    kAlertNoMemoryForPicture = 1,  // "No memory to load picture."
    kAlertSheetOverflow = 2,       // "Exposure-sheet length overflow."
    kAlertNoDriver = 3,            // "Can't find kapto driver."
    kAlertNoDigitizer = 4,         // "Unable to access kapto digitizer."
    kAlertNoVideo = 5,             // "No video signal."
    kAlertDiskFull = 6,            // "Disk full."
    kAlertSaving = 7,              // "Error while saving file."
    kAlertFileNotFound = 8,        // "File not found."
    kAlertNoPicture = 9,           // "Picture not found."
    kAlertBadIff = 10,             // "Bad IFF file."
    kAlertWrongSize = 11,          // "Picture has wrong size."
    kAlertWrongColours = 12,       // "Picture has wrong number of colors."
    kAlertNotStpx = 13,            // "Not an STPX file."
    kAlertFillMemory = 14,         // "Not enough memory to complete fill."
    kAlertDiskAccess = 15,         // "Can't access disk for R/W operations."
    kAlertNoTitle = 16,            // "Title file not found."
};

// While one lives, it hears of every alert raised, as the alert opens, so
// that a caller can tell the user more than the alert's text (the file it
// is about) at the moment the alert is shown. Watches nest; the newest
// hears.
class AlertWatch {
public:
    AlertWatch();
    virtual ~AlertWatch();
    AlertWatch(const AlertWatch&) = delete;
    AlertWatch& operator=(const AlertWatch&) = delete;
    virtual void raised(uint16_t number) = 0;

private:
    AlertWatch* outer_;
};

// What the "v" key shows in the message box.
extern const char kVersionText[];

// Fills the alert box and the question box with their gadgets, pictures
// and texts (once, at start-up).
void alerts_init();

// Shows error text `number` and waits for OK, then brings the main window
// (or the paint editor's picture while its file dialog is up) to the
// front. 1 after OK; 0 when the number is 17 or more or the box cannot be
// opened (nothing is shown).
uint16_t show_error_alert(uint16_t number);
// The same for the paint editor: its picture and panel come back after.
uint16_t show_error_alert_editor(uint16_t number);
// The same for the capture screen, whose windows and pointer stay as they are.
uint16_t show_error_alert_capture(uint16_t number);

// The box with `text` as its title and no message; the main window is
// active again afterwards.
uint16_t show_message(const char* text);

// The question box in `window`, its top-left corner at (x, y - 35) of the
// window (y in layout coordinates). 1 for yes, 0 for no or when the box
// cannot be opened.
uint16_t ask_yes_no(Window* window, int16_t x, int16_t y);

// The box records, for tests that look at where things are.
struct Requester;
Requester* alert_box();
Requester* question_box();
