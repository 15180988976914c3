/*
 * Opens and closes one 320 by 200 window over frame page 0, with the null pointer marking it
 * closed.
 */
#include "shell/frame_screen.h"

#include "movie/frame_store.h"
#include "ui/window.h"

Window* frameScreen = nullptr;

int frame_screen_open() {
    WindowSpec request{};
    request.left = 0;
    request.top = 0;
    request.width = 320;
    request.height = 200;
    request.pen = 1;
    // Read at the call, so page 0 must be described before this runs.
    request.depth = framePages[0].depth;
    request.bitmap = &framePages[0];
    request.surfaceFlags = kSurfaceOwnBitmap;
    frameScreen = win_open(&request);
    return frameScreen != nullptr;
}

void frame_screen_close() {
    // Closing twice, or after a failed open, does nothing.
    if (!frameScreen) return;
    win_close(frameScreen);
    frameScreen = nullptr;
}
