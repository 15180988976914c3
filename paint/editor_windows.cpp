/*
 * Defines the window pointers and flags, which start null or zero.
 */
#include "paint/editor_windows.h"

Window* editorPicture = nullptr;
Window* editorPanel = nullptr;
uint16_t editorFileDialog = 0;
uint16_t replayRequested = 0;
