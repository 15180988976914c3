#include "shell/main_window.h"

#include "ui/window.h"

Window* mainWindow = nullptr;

int main_window_open() {
    WindowSpec spec{};
    spec.left = 0;
    spec.top = 0;
    spec.width = 320;
    spec.height = 200;
    spec.pen = 1;
    spec.depth = 3;
    // The gadgets are attached when the screen is first drawn.
    spec.gadgets = nullptr;
    mainWindow = win_open(&spec);
    return mainWindow != nullptr;
}

void main_window_close() {
    if (!mainWindow) return;
    win_close(mainWindow);
    mainWindow = nullptr;
}
