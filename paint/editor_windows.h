// The paint editor's two windows and the flag its file dialog sets, as
// far as other screens need them.
#pragma once
#include <cstdint>

struct Window;

extern Window* editorPicture;  // the picture being painted, full screen
extern Window* editorPanel;    // the tool panel over its bottom rows

// Set while the editor's file requester is up for clip and background
// files: an alert then gives the screen back to the editor's picture.
extern uint16_t editorFileDialog;

// Set by the editor when it asks for its frames to be played: the player
// then leaves the main screen alone, since the editor opens again.
extern uint16_t replayRequested;
