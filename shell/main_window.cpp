#include "shell/main_window.h"

#include "ui/window.h"

Window* mainWindow = nullptr;

int main_window_open() {
    WindowSpec request{};
    request.left = 0;
    request.top = 0;
    request.width = 320;
    request.height = 200;
    request.pen = 1;
    request.depth = 3;
    // The gadgets are attached when the screen is first drawn.
    request.gadgets = nullptr;
    mainWindow = win_open(&request);
    return mainWindow != nullptr;
}

void main_window_close() {
    if (!mainWindow) return;
    win_close(mainWindow);
    mainWindow = nullptr;
}
