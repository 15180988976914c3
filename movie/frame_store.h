// The frames' working surfaces: five full-screen pages of display memory
// taken once at start-up, and the sizes every frame transfer is made of.
//
// Frame page n is not display page n: the five lie on display pages 2 to 6.
// Page 2 is the picture page through which backgrounds are read and every
// picture is written; the player shows frames alternately on pages 0 and 1;
// the paint editor uses all five.
#pragma once
#include <cstdint>

#include "gfx/bitmap.h"

constexpr uint8_t kFramePageCount = 5;
constexpr uint8_t kPicturePage = 2;   // background reading, picture writing

extern uint16_t planeSize;   // bytes of one plane: 200 rows x 40 = 8000
extern uint32_t frameSize;   // the frame's planes: 24000
extern uint8_t framePageCount;       // pages obtained, from 0 to 5
extern BitMap framePages[kFramePageCount];
// Where plane i lies in a buffer of ordinary memory: i x planeSize.
extern uint16_t planeOffsets[8];
// The frame page (0 or 1) holding the picture the player shows; a movie
// being loaded is read through it as well. The player's start value is 0.
extern uint16_t display_page;

// Sizes, the five pages and an empty frame table; 0 when display memory
// runs short (framePageCount then says how many were had).
int frame_store_init();
// The pages back to display memory and every frame of the sheet freed, at
// the program's end.
void frame_store_release();
