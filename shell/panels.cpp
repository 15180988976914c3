#include "shell/panels.h"

#include "ui/window.h"

Window* capturePanel = nullptr;
Window* playerPanel = nullptr;

namespace {

// Both panels take their surface from display memory, 320 x 43 in three
// planes, and show from the same split line.
Window* open_panel() {
    WindowSpec request{};
    request.width = 320;
    request.height = kPanelHeight;
    request.pen = 1;
    request.depth = 3;
    request.splitLine = kPanelSplitLine;
    return win_open(&request);
}

}  // namespace

int panels_open() {
    capturePanel = open_panel();
    if (!capturePanel) return 0;
    playerPanel = open_panel();
    if (!playerPanel) {
        panels_close();
        return 0;
    }
    return 1;
}

void panels_close() {
    if (playerPanel) win_close(playerPanel);
    playerPanel = nullptr;
    if (capturePanel) win_close(capturePanel);
    capturePanel = nullptr;
}
