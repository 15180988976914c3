// What the player shows for one exposure: the frame over the background
// (frame colours where the frame's pixels are, the background's colours
// elsewhere), or the background alone for a blank exposure, as colour
// numbers 0..15 and the colours the monitor shows for them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tools/convert/screen_picture.h"
#include "tools/movie/movie_machine.h"

namespace movietool {

using Colours = std::array<convert::Colour, 16>;

struct ShownPicture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(convert::kWidth * convert::kHeight);  // 0..15
};

// The working palette loaded as the player loads it; the colours of the
// pictures that follow.
void load_player_palette(MovieMachine& machine, Colours* colours);

// Exposure `index` of the sheet in memory, shown by the frame's own store.
void show_exposure_picture(MovieMachine& machine, uint16_t index, ShownPicture* out);

}  // namespace movietool
