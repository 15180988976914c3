#include "tools/movie/timeline.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace movietool {

namespace {

void show(Timeline& t, uint16_t exposure, int64_t at) {
    if (!t.showings.empty() && t.showings.back().exposure == exposure) {
        ++t.showings.back().length;
        return;
    }
    t.showings.push_back({exposure, at, 1});
}

}  // namespace

Timeline player_timeline(uint16_t first, uint16_t last, float speed) {
    Timeline t;
    float position = float(first);
    for (int64_t pass = 0;; ++pass) {
        auto shown = int16_t(position);
        if (shown > int16_t(last)) break;
        show(t, uint16_t(shown), pass);
        float next = position + speed;
        // A speed too small to move the position would never come round.
        if (next == position) break;
        position = next;
    }
    return t;
}

Timeline rate_timeline(uint16_t first, uint16_t last, double fps) {
    Timeline t;
    // The rate as a fraction, so that whole and common rates are exact.
    int den = int(std::lround(fps * 1000)), num = 1000;
    int g = std::gcd(den, num);
    t.tickNum = num / g;
    t.tickDen = den / g;
    for (uint16_t e = first; e <= last; ++e) t.showings.push_back({e, int64_t(e - first), 1});
    return t;
}

Timeline on_grid(const Timeline& t, int den, int64_t least) {
    Timeline g;
    g.tickNum = 1;
    g.tickDen = den;
    auto at = [&](int64_t ticks) {
        // Rounded to the nearest grid tick; whole ticks, so no rounding drift.
        return (ticks * t.tickNum * den * 2 + t.tickDen) / (2 * int64_t(t.tickDen));
    };
    for (const Showing& s : t.showings) {
        int64_t start = at(s.start);
        if (g.showings.empty() || start - g.showings.back().start >= least) g.showings.push_back({s.exposure, start, 0});
    }
    // The end stays where it is: a last picture too short for the grid
    // gives its time to the one before.
    int64_t end = at(t.ticks());
    while (g.showings.size() > 1 && end - g.showings.back().start < least) g.showings.pop_back();
    for (size_t i = 0; i < g.showings.size(); ++i)
        g.showings[i].length = (i + 1 < g.showings.size() ? g.showings[i + 1].start : end) - g.showings[i].start;
    if (!g.showings.empty()) g.showings.back().length = std::max(g.showings.back().length, least);
    return g;
}

}  // namespace movietool

namespace movietool {

namespace {
constexpr uint16_t kLowestKnob = 528;  // below it the slider gives the slowest speed
constexpr double kKnobPerSpeed = 32767.0;
constexpr float kSlowest = 0.04f;
}  // namespace

float speed_at_knob(uint16_t knob) { return knob >= kLowestKnob ? float(knob / kKnobPerSpeed) : kSlowest; }

uint16_t knob_for_rate(double perSecond) {
    double want = perSecond / kRefreshRate;
    long k = std::clamp(std::lround(want * kKnobPerSpeed), long(kLowestKnob), 65535L);
    uint16_t best = uint16_t(k);
    if (std::abs(double(speed_at_knob(0)) - want) < std::abs(double(speed_at_knob(best)) - want)) best = 0;
    return best;
}

}  // namespace movietool
