// Fitting a picture to the screen: the sRGB encoding its table gives is the
// formula's, on both sides of every step of the formula's answer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tools/convert/fit.h"

namespace {

uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}
float from_bits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

TEST(SrgbTable, GivesTheFormulasAnswerOnBothSidesOfEveryStep) {
    // A sweep finds where the formula's answer changes; halving the floats
    // between two sweep points finds the exact first float of the new answer.
    constexpr int kSweep = 1 << 16;
    int steps = 0;
    for (int i = 0; i < kSweep; ++i) {
        float a = float(i) / kSweep, b = float(i + 1) / kSweep;
        EXPECT_EQ(convert::to_srgb(a), convert::to_srgb_exact(a)) << a;
        if (convert::to_srgb_exact(a) == convert::to_srgb_exact(b)) continue;
        uint32_t lo = bits(a), hi = bits(b);
        while (hi - lo > 1) {
            uint32_t mid = lo + (hi - lo) / 2;
            (convert::to_srgb_exact(from_bits(mid)) == convert::to_srgb_exact(a) ? lo : hi) = mid;
        }
        for (float f : {from_bits(lo), from_bits(hi)}) EXPECT_EQ(convert::to_srgb(f), convert::to_srgb_exact(f)) << f;
        ++steps;
    }
    EXPECT_EQ(steps, 255) << "every answer from 0 to 255 is met in turn";
    for (float f : {-1.0f, -0.0f, 1.0f, 2.0f, INFINITY}) EXPECT_EQ(convert::to_srgb(f), convert::to_srgb_exact(f)) << f;
}

}  // namespace
