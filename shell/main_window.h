// The main screen's window, opened at start-up and kept for the whole run.
#pragma once

struct Window;

extern Window* mainWindow;

// Opens the main window (320 x 200, three planes, its surface taken from
// display memory); 0 when the window layer has no room for it.
int main_window_open();
// Closes it if it is open.
void main_window_close();
