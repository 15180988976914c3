// The two 43-row control panels shown as a strip below split line 157:
// the capture screen's and the player's. The error alert and the message
// box open in the capture panel's strip as well.
#pragma once

struct Window;

constexpr int kPanelSplitLine = 157;
constexpr int kPanelHeight = 43;

extern Window* capturePanel;
extern Window* playerPanel;

// Opens the capture panel, then the player panel; 0 when either cannot be
// had (the ones opened are closed again).
int panels_open();
// Closes the player panel, then the capture panel, each if it is open.
void panels_close();
