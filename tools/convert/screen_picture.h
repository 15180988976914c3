// A full-screen picture of the program as plain data: one colour number
// per pixel, and the colour map as the file carries it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace convert {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

struct Colour {
    uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};

struct ScreenPicture {
    int planes = 3;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight);  // colour numbers, row by row
    std::array<Colour, 16> colorMap{};  // the file's 8-bit values, entries 0 .. 2^planes - 1
};

// A colour-map value as the adapter shows it: the program keeps value / 4
// in its 6-bit palette registers, and the DAC spreads 0..63 over 0..255.
constexpr uint8_t shown_gun(uint8_t fileValue) { return uint8_t((fileValue >> 2) * 255 / 63); }
constexpr Colour shown(Colour c) { return {shown_gun(c.r), shown_gun(c.g), shown_gun(c.b)}; }

// The colour-map value of the 6-bit register nearest to an 8-bit colour.
constexpr uint8_t register_gun(uint8_t v) { return uint8_t((v * 63 + 127) / 255 * 4); }

}  // namespace convert
