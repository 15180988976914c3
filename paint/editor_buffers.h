// The paint editor's buffers in ordinary memory that other screens share.
#pragma once
#include <cstdint>

// The movie's background: three planes of 8000 bytes, plane after plane.
// Null until the editor's resources are set up.
extern uint8_t* backgroundBuffer;
// Line-test mode's three one-plane scratch images, laid out the same way.
extern uint8_t* lineScratch;
// 1 while the capture screen and the editor work on the background, 0 on
// frames; each opens in the mode the last use of either left. The editor's
// set-up starts it at 1.
extern uint16_t backgroundMode;

// Takes both buffers from the far heap (a frame's planes, three planes);
// 0 when memory runs short. Start-up clears the background afterwards.
int editor_buffers_alloc();
// Gives back what was taken.
void editor_buffers_free();
// The clip page's planes while the editor is closed, so that a carried
// clip survives the other screens; three planes.
extern uint8_t* clipStore;
