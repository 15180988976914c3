// What the clip files share: where the carried clip lies in the clip page,
// where it is placed in the picture, and the reading of a clip-library or
// background picture.
#pragma once
#include <cstdint>

struct BitMap;

struct ClipState {
    int16_t sourceX, sourceY;    // the clip's top-left corner in the clip page
    int16_t width, height;       // 1 or more
    int16_t holdX, holdY;        // the point the pointer holds: half the size
    int16_t placeX, placeY;      // its top-left corner in the picture, at least 0
    int16_t cutX, cutY;          // columns and rows left of and above the picture
    int16_t visibleWidth, visibleHeight;
    uint8_t savedTool;           // the tool and layout the library goes back to
    uint16_t savedLayout;
};
extern ClipState clip;

// Placement at the pointer: pointer - hold, what lies beyond the left and
// top edges cut off, and the size inside the picture.
void clip_place_at(int16_t x, int16_t y);
// The clip at its placement over base, into the picture window, with the
// pixels of key colour letting base show.
void clip_composite(uint8_t key, int16_t sx, int16_t sy, int16_t px, int16_t py, int16_t w, int16_t h, int16_t cx,
                    int16_t cy, const BitMap* base);
// The clip laid over base at its placement, transparent in secondPen.
void clip_draw_over(const BitMap* base);

// Asks for a picture file with the extension word ("CLP" or "BKG") and
// checks its size and colours with a header read into dest. 1 with the
// file's name in path; 0 after a cancel or an alert (shown here).
int editor_picture_ask(const char* extension, const BitMap* dest, char* path, int pathSize);
