// Placeholders for the zoom view, frame stepping, the background switch
// and line-test mode, whose gadgets and keys the panel already carries:
// until those arrive each leaves the picture as it is. Each definition
// goes from here when its real one lands; then this file goes.
#include "paint/frames.h"
#include "paint/zoom.h"

uint16_t onionColour = 0;

void frame_step(int16_t) {}
void frame_new_action() {}
void background_switch() {}
void line_test_switch() {}
void onion_compose(uint16_t) {}
void line_store(uint16_t) {}
void onion_palette_load() {}
void onion_colour_toggle() {}

void zoom_locator_toggle() {}
void zoom_locator_draw(int16_t, int16_t) {}
void zoom_locator_move() {}
void zoom_start() {}
void zoom_relayout() {}
void zoom_magnify(int16_t, int16_t, int16_t, int16_t) {}
void zoom_sync() {}
void zoom_exit() {}
void zoom_gadget(uint16_t) {}
void zoom_paint(int16_t, int16_t) {}
void zoom_brush_preview(int16_t, int16_t, int16_t, int16_t) {}
void zoom_undo() {}
