// The magnifier's arithmetic: the region's size at each factor, where the
// strip starts, where the locator may stand, how the arrows and the factor
// gadgets move the region, and how a brush is kept inside it. The layout
// is the strip (S rows of the picture at true size), a band of G rows and
// the region magnified into 2S rows below it.
#pragma once
#include <cstdint>

struct ZoomFrame {
    int16_t regionX, regionY;  // the region's corner, picture coordinates
    int16_t stripTop;          // picture row in the strip's first row
    uint8_t factor;            // 2, 4, 8 or 16
};

constexpr uint8_t kZoomMinFactor = 2;
constexpr uint8_t kZoomMaxFactor = 16;
constexpr int16_t kZoomStep = 4;  // pixels an arrow moves the region

int16_t zoom_region_width(uint8_t factor);
int16_t zoom_region_height(uint8_t factor, int16_t stripHeight);

// The strip's first row for a region placed at regionY: the region in the
// strip's middle, the strip inside the picture.
int16_t zoom_first_strip_top(int16_t regionY, uint8_t factor, int16_t stripHeight, int16_t screenRows);

// Limits a locator corner so that the region stays inside the picture.
void zoom_locator_limit(int16_t* x, int16_t* y, uint8_t factor, int16_t stripHeight, int16_t screenRows);

// The change an arrow (30-33) or a factor gadget (34, 35) makes; 0 when
// the gadget has nothing to do (the region at that edge, the factor at its
// end), 1 otherwise.
int zoom_frame_change(ZoomFrame* f, uint16_t gadget, int16_t stripHeight, int16_t screenRows);

// A brush centre (strip coordinates) moved so that the whole brush lies
// inside the region: its far edge against the region's right and bottom,
// its corner against the left and top.
void zoom_brush_inside(int16_t* x, int16_t* y, uint8_t width, uint8_t height, const ZoomFrame& f,
                       int16_t stripHeight);
