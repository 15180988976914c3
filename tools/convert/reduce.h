// Down to the eight colours of a frame: exactly when the picture has no
// more, by a quantiser otherwise, or onto the colours of a given picture.
#pragma once
#include <string>

#include "tools/convert/fit.h"
#include "tools/convert/png_file.h"
#include "tools/convert/screen_picture.h"

namespace convert {

constexpr int kColours = 8;

// A 320 x 200 picture of at most eight colours, taken as it is: an indexed
// PNG keeps its colour numbers when they are all below 8. False when it
// does not qualify.
bool take_exactly(const RgbImage& image, ScreenPicture* out);

// Chooses at most eight colours for the picture (the bars, if any, black
// and colour 0; the others darkest first), dithered when asked.
bool quantise(const Fitted& fitted, bool dither, ScreenPicture* out, std::string* error);

// Maps the picture onto the first `count` colours of `colorMap` (as the
// adapter shows them); the bars are colour 0. out->colorMap becomes colorMap.
bool map_onto(const Fitted& fitted, const std::array<Colour, 16>& colorMap, int count, bool dither,
              ScreenPicture* out, std::string* error);

}  // namespace convert
