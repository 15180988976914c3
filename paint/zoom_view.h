// What the zoom view's files share.
#pragma once
#include <cstdint>

#include "paint/zoom_geometry.h"

// The region, strip and factor of the editor's state, and back.
ZoomFrame zoom_frame();
void zoom_frame_set(const ZoomFrame& f);
// The first window row of the magnified view: the strip and the band above it.
int16_t zoom_view_top();
// The strip point under a window position in the magnified view; 0 when
// the position lies outside the view (in the strip, the band or the panel).
int zoom_strip_point(int16_t x, int16_t y, int16_t* sx, int16_t* sy);
