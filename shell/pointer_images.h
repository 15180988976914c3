// The pointer images the screens show: the arrow, and the watch while the
// program is busy.
#pragma once
#include "ui/gadget.h"

extern const Image kArrowImage;  // hot spot (0, 0)
extern const Image kWatchImage;  // hot spot (0, 0)
extern const Image kCrossHairImage;  // the paint editor's; hot spot (6, 6)
