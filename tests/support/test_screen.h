// A small screen built from the windowing layer alone, run as a whole
// program by the headless launcher: a full page with two buttons and a
// slider, a requester with an OK button, and a 43-row panel at line 157
// with a button of its own. It logs every message it gets, one line each:
//
//   screen WINDOW CLASS CODE GADGET X Y
//
// WINDOW is page or panel; CLASS is button, move, down, up or key; GADGET
// is the gadget's id or - when the message names none. Button 1 opens the
// requester, its OK button (10) closes it, the key q ends the program.
#pragma once

namespace testsupport {

// Ids the screen's gadgets answer to.
enum TestScreenId {
    kScreenOpenButton = 1,
    kScreenToggleButton = 2,
    kScreenSlider = 3,
    kScreenOkButton = 10,
    kScreenPanelButton = 20,
};

// Colours and places a test can look for in a shot.
constexpr int kScreenPageColour = 1;
constexpr int kScreenButtonColour = 2;
constexpr int kScreenRequesterColour = 7;
constexpr int kScreenPanelColour = 4;
constexpr int kScreenPanelLine = 157;

void test_screen_main();

}  // namespace testsupport
