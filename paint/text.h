// The text tool: typing with the 8 x 8 font at a placed cursor.
#pragma once
#include <cstdint>

struct Message;

// Back to its state before any text was typed (every entry).
void text_state_reset();
// Gadget 3.
void text_tool_select();
// A left press in the picture with tool 3.
void text_place(int16_t x, int16_t y);
// A key: the characters in the line after it, or -1 when nothing is drawn.
int16_t text_key(Message* message);
void text_cursor_draw();
void text_cursor_erase();
void text_cursor_follow(int16_t x, int16_t y);
// 1 once the cursor has been placed by a click.
int16_t text_placed();
// The brush in force before the tool was chosen goes back.
void text_restore_brush();
// A new brush chosen while typing becomes the one to go back to.
void text_save_brush(uint8_t width, uint8_t height);
// The line text typed so far (zero-terminated).
const char* text_line();
// After a gadget or a function key that leaves the text tool selected:
// the 1 x 1 brush again, and when the action changed the picture
// (another frame, undo, clear, the library, zoom, a loaded background)
// the typing starts over with a new placing, since the text page no
// longer holds what lies under the typed characters.
void text_tool_resume(int16_t pictureChanged);
