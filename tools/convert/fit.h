// Bringing a picture of any size onto the 320 x 200 screen: scaled by one
// factor for both directions so that its shape is kept, and centred; what
// it leaves free are bars.
#pragma once
#include <vector>

#include "tools/convert/png_file.h"

namespace convert {

struct Fitted {
    int x = 0, y = 0, width = 0, height = 0;  // where the picture lies on the screen
    std::vector<uint8_t> rgb;                 // width x height pixels, 3 bytes each
    bool has_bars() const { return width < kWidth || height < kHeight; }
};

// Shrinking averages every source pixel a screen pixel covers, in linear
// light so that fine detail keeps its brightness; enlarging interpolates.
Fitted fit_to_screen(const RgbImage& image);

// A linear-light value of 0 to 1 as an sRGB byte: by the formula itself, and
// as the fitting reads the same answers from a table of the formula's steps.
uint8_t to_srgb_exact(float linear);
uint8_t to_srgb(float linear);

}  // namespace convert
