// The full-screen frame screen on which the player and the capture screen
// show frames. Its surface is frame page 0; the player moves it between
// frame pages 0 and 1 as it flips.
#pragma once

struct Window;

extern Window* frameScreen;

// 0 when the window cannot be had.
int frame_screen_open();
void frame_screen_close();
