#include "shell/panels.h"

#include "ui/window.h"

Window* capturePanel = nullptr;
Window* playerPanel = nullptr;

namespace {

// Both panels take their surface from display memory, 320 x 43 in three
// planes, and show from the same split line.
Window* open_panel() {
    WindowSpec spec{};
    spec.width = 320;
    spec.height = kPanelHeight;
    spec.pen = 1;
    spec.depth = 3;
    spec.splitLine = kPanelSplitLine;
    return win_open(&spec);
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
