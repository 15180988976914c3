// The paint editor as the rest of the program sees it: its set-up at
// start, its release at the end, and one use of it from the main screen.
#pragma once
#include <cstdint>

// 1 on success, 0 when memory or a window cannot be had.
int paint_editor_init();
// Gives back whatever paint_editor_init obtained.
void paint_editor_free();
// One use of the editor. existing: the sheet's current entry holds a frame.
// x, y: where the main screen's click was.
void paint_editor_run(uint16_t existing, int16_t x, int16_t y);

// The editor's own business, shared between its files.

// The message loop until the user leaves.
void editor_loop();
// Whether a key of the picture window is handed to the text tool.
bool key_goes_to_text(uint16_t code);
// F1: the panel shown or hidden (nothing in zoom mode).
void panel_toggle();
// Recomputes pointerOverPicture from the panel and mouseY.
void pointer_over_picture_update();
// An alert from inside the editor: the arrow while it is up, then the
// picture window (and the panel when it was shown) in front and active.
void editor_alert(uint16_t number);
// The picture window's pen.
void editor_set_window_pen(uint16_t colour);
// The left-press and right-press actions on the picture.
void left_press(int16_t x, int16_t y);
void right_press(int16_t x, int16_t y);
// Clears the picture to secondPen (plane 3 all ones).
void picture_clear();
