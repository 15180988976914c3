// When each exposure is on show. The player has no clock of its own: each
// pass of its loop shows one picture and waits for the display's refresh,
// 70 times a second, and advances a 32-bit float position by the speed;
// the picture of a pass is the exposure under the truncated position. A
// movie played that way, or shown at a plain rate, becomes a list of
// exposures with their start and length in ticks of a time base.
#pragma once
#include <cstdint>
#include <vector>

namespace movietool {

constexpr int kRefreshRate = 70;  // display refreshes a second in the program's mode

struct Showing {
    uint16_t exposure;
    int64_t start, length;  // in ticks
};

struct Timeline {
    int tickNum = 1, tickDen = kRefreshRate;  // a tick is tickNum / tickDen seconds
    std::vector<Showing> showings;
    int64_t ticks() const { return showings.empty() ? 0 : showings.back().start + showings.back().length; }
    double seconds() const { return double(ticks()) * tickNum / tickDen; }
};

// One round of looped play over exposures first..last at `speed`
// exposures a pass: from the pass that shows `first` up to the pass before
// the position runs past `last` and goes back to the start.
Timeline player_timeline(uint16_t first, uint16_t last, float speed);

// Each exposure first..last for 1 / fps seconds.
Timeline rate_timeline(uint16_t first, uint16_t last, double fps);

// The same showings on a grid of 1 / den seconds, no showing shorter than
// `least` ticks of it: a showing that would start too soon after the one
// before it is passed over, and the one before stays up meanwhile, so each
// picture kept is the one the movie shows at the time it comes up.
Timeline on_grid(const Timeline& t, int den, int64_t least);

}  // namespace movietool

namespace movietool {

// The speed slider's position whose speed comes nearest to showing
// `perSecond` exposures a second, and the speed the player takes from it.
uint16_t knob_for_rate(double perSecond);
float speed_at_knob(uint16_t knob);

}  // namespace movietool
