// The main screen's window, opened at start-up and kept for the whole run.
#pragma once

struct Window;

extern Window* mainWindow;
