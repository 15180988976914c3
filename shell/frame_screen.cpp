#include "shell/frame_screen.h"

#include "movie/frame_store.h"
#include "ui/window.h"

Window* frameScreen = nullptr;

int frame_screen_open() {
    WindowSpec spec{};
    spec.left = 0;
    spec.top = 0;
    spec.width = 320;
    spec.height = 200;
    spec.pen = 1;
    spec.depth = framePages[0].depth;
    spec.bitmap = &framePages[0];
    spec.surfaceFlags = kSurfaceOwnBitmap;
    frameScreen = win_open(&spec);
    return frameScreen != nullptr;
}

void frame_screen_close() {
    if (!frameScreen) return;
    win_close(frameScreen);
    frameScreen = nullptr;
}
