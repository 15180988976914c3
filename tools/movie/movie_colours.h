// One set of frame colours for a whole imported movie, and each frame put
// onto it. The frames of a movie share their eight colours, so they are
// chosen once over a sample of all the frames. When the movie has a
// background, frame colour 0 is not a colour of its own but lets the
// background through: the frames get seven colours, and a pixel takes
// colour 0 wherever the background's own pixel there is the nearest.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/convert/fit.h"
#include "tools/convert/screen_picture.h"

namespace movietool {

struct FrameColours {
    std::array<convert::Colour, 8> map{};    // as the picture files carry them
    std::array<convert::Colour, 8> shown{};  // as the adapter shows them
    int count = 8;                           // colours 0 .. count - 1 in use
    bool seeThrough = false;                 // colour 0 shows the background
};

// Chooses the colours over `sample` (darkest first; black for the bars
// when there are any and nothing shows through).
bool choose_colours(const std::vector<const convert::Fitted*>& sample, bool seeThrough, FrameColours* out,
                    std::string* error);

// The first colours of a picture's colour map.
FrameColours colours_of(const std::array<convert::Colour, 16>& colorMap, int count, bool seeThrough);

// A fitted frame on the whole screen in the frame colours; the bars are
// colour 0. `background` holds the colour the background shows at each
// screen pixel (used when colours.seeThrough).
void put_on_colours(const convert::Fitted& fitted, const FrameColours& colours,
                    const std::vector<convert::Colour>& background, bool dither, std::vector<uint8_t>* pixels);

}  // namespace movietool
