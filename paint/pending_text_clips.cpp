// Placeholders for the text tool, clips, the clip library and background
// pictures, whose gadgets the panel already carries: until those arrive
// each does nothing. Each definition goes from here when its real one
// lands; then this file goes.
#include "paint/clips.h"
#include "paint/text.h"

void text_state_reset() {}
void text_tool_select() {}
void text_place(int16_t, int16_t) {}
int16_t text_key(Message*) { return -1; }
void text_cursor_draw() {}
void text_cursor_erase() {}
void text_cursor_follow(int16_t, int16_t) {}
int16_t text_placed() { return 0; }
void text_restore_brush() {}
void text_save_brush(uint8_t, uint8_t) {}
const char* text_line() { return ""; }

void clip_arm(uint16_t) {}
void clip_cut(int16_t, int16_t) {}
void clip_float(int16_t) {}
void clip_stamp() {}
void clip_remove_float() {}
void clip_flip_horizontal() {}
void clip_flip_vertical() {}
void library_enter() {}
void library_load() {}
void library_leave() {}
void paint_background_load() {}
