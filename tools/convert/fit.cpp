#include "tools/convert/fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace convert {

namespace {

// One source sample and its share. The shares of one output sample add up to 1 apart from
// rounding.
struct Tap {
    int source;
    float weight;
};
using Taps = std::vector<std::vector<Tap>>;

// For each of `to` samples, the source samples of `from` it is made of.
Taps taps_for(int from, int to) {
    Taps taps(static_cast<size_t>(to));
    double scale = double(from) / to;  // source samples per output sample
    for (int i = 0; i < to; ++i) {
        std::vector<Tap>& t = taps[size_t(i)];
        if (scale >= 1) {
            // Area: the share of each source sample inside [i, i + 1) * scale.
            double lo = i * scale, hi = (i + 1) * scale;
            // From 3 samples to 2 the scale is 1.5: output 0 takes all of sample 0 and half of
            // sample 1, so the weights are 2/3 and 1/3. The test against from keeps a rounded-up
            // hi from reaching past the end.
            for (int s = int(lo); s < from && s < hi; ++s) {
                double cover = std::min(hi, s + 1.0) - std::max(lo, double(s));
                if (cover > 0) t.push_back({s, float(cover / scale)});
            }
        } else {
            // Linear between the two nearest source centres.
            double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(from - 1));
            // From 2 samples to 4, output 1 lies at 1.5 * 0.5 - 0.5 = 0.25, so it takes 0.75 of
            // sample 0 and 0.25 of sample 1.
            int s = int(at);
            double f = at - s;
            t.push_back({s, float(1 - f)});
            if (f > 0 && s + 1 < from) t.push_back({s + 1, float(f)});
        }
    }
    return taps;
}

const std::array<float, 256>& to_linear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double v = i / 255.0;
            t[size_t(i)] = float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

}  // namespace

uint8_t to_srgb_exact(float linear) {
    double v = std::clamp(double(linear), 0.0, 1.0);
    v = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return uint8_t(std::lround(v * 255));
}

namespace {

// The encoding above rises with its input, so it is told by the least
// input of each of its 256 answers: found once by halving the range of
// floats (whose bits, for numbers of one sign, order as the numbers do).
struct SrgbSteps {
    static constexpr int kBins = 4096;
    std::array<float, 257> least{};        // least[k]: the least input giving k or more
    std::array<uint8_t, kBins + 1> start{};  // the answer at the start of each bin of [0, 1]
    SrgbSteps() {
        auto bits = [](float f) { uint32_t b; std::memcpy(&b, &f, 4); return b; };
        auto from_bits = [](uint32_t b) { float f; std::memcpy(&f, &b, 4); return f; };
        least[0] = -std::numeric_limits<float>::infinity();
        for (int k = 1; k <= 255; ++k) {
            uint32_t lo = bits(0.0f), hi = bits(1.0f);  // to_srgb_exact(hi) >= k
            while (lo < hi) {
                uint32_t mid = lo + (hi - lo) / 2;
                if (to_srgb_exact(from_bits(mid)) >= k) hi = mid;
                else lo = mid + 1;
            }
            least[size_t(k)] = from_bits(lo);
        }
        least[256] = std::numeric_limits<float>::infinity();
        for (int i = 0; i <= kBins; ++i) start[size_t(i)] = to_srgb_exact(float(i) / kBins);
    }
    uint8_t operator()(float linear) const {
        if (!(linear > 0)) return 0;
        if (linear >= 1) return 255;
        int k = start[size_t(linear * kBins)];
        while (linear >= least[size_t(k) + 1]) ++k;
        return uint8_t(k);
    }
};


}  // namespace

uint8_t to_srgb(float linear) {
    static const SrgbSteps steps;
    return steps(linear);
}

Fitted fit_to_screen(const RgbImage& image) {
    Fitted out;
    double scale = std::min(double(kWidth) / image.width, double(kHeight) / image.height);
    out.width = std::clamp(int(std::lround(image.width * scale)), 1, kWidth);
    out.height = std::clamp(int(std::lround(image.height * scale)), 1, kHeight);
    out.x = (kWidth - out.width) / 2;
    out.y = (kHeight - out.height) / 2;

    const auto& linear = to_linear();
    // Across first, so the tall intermediate is only as wide as the result.
    Taps across = taps_for(image.width, out.width);
    // The intermediate is kept for the thread's next picture (a fresh one
    // would be new pages of memory each time); every value of it is written.
    thread_local std::vector<float> rows;
    rows.resize(size_t(out.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* src = &image.rgb[size_t(y) * image.width * 3];
        float* dst = &rows[size_t(y) * out.width * 3];
        for (int x = 0; x < out.width; ++x) {
            // Summed in registers, tap after tap as ever.
            float r = 0, g = 0, b = 0;
            for (const Tap& t : across[size_t(x)]) {
                const uint8_t* p = &src[t.source * 3];
                r += t.weight * linear[p[0]];
                g += t.weight * linear[p[1]];
                b += t.weight * linear[p[2]];
            }
            dst[x * 3] = r;
            dst[x * 3 + 1] = g;
            dst[x * 3 + 2] = b;
        }
    }
    Taps down = taps_for(image.height, out.height);
    out.rgb.resize(size_t(out.width) * out.height * 3);
    std::vector<float> sum(size_t(out.width) * 3);
    for (int y = 0; y < out.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (const Tap& t : down[size_t(y)]) {
            const float* src = &rows[size_t(t.source) * out.width * 3];
            for (size_t i = 0; i < sum.size(); ++i) sum[i] += t.weight * src[i];
        }
        for (size_t i = 0; i < sum.size(); ++i) out.rgb[size_t(y) * sum.size() + i] = to_srgb(sum[i]);
    }
    return out;
}

}  // namespace convert
