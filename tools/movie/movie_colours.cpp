/*
 * Reduces fitted frames to at most eight frame colours with libimagequant. choose_colours merges
 * the sampled pictures into one histogram and quantises that, so the palette suits them together,
 * while colours_of takes the colours from an existing colour map instead. Both fill a
 * FrameColours, and put_on_colours then gives each pixel the number of its nearest colour.
 * Matching is done against the shown colours rather than the map, so the error passed on by
 * dithering is measured from what appears on the screen.
 */
#include "tools/movie/movie_colours.h"

#include <libimagequant.h>

#include <algorithm>
#include <cmath>

#include "tools/convert/quantiser_threads.h"

namespace movietool {

using convert::Colour;
using convert::kHeight;
using convert::kWidth;

namespace {

// Scaled by 1000 to stay in whole numbers: white gives 255000. Only the order of the results
// matters.
int luminance(Colour c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

// Owns the libimagequant handles for one choice and frees them on every way out. Members
// initialise in the order declared, so `alone` makes its call before the first library object is
// created.
struct Histogram {
    bool alone = (convert::quantiser_on_this_thread(), true);
    liq_attr* attr = liq_attr_create();
    liq_histogram* hist = nullptr;
    liq_result* result = nullptr;
    ~Histogram() {
        if (result) liq_result_destroy(result);
        if (hist) liq_histogram_destroy(hist);
        if (attr) liq_attr_destroy(attr);
    }
};

bool add_picture(Histogram& h, const convert::Fitted& f) {
    size_t n = size_t(f.width) * f.height;
    // The library's image refers to this buffer instead of copying it, so the buffer has to
    // outlive the image, which is destroyed before returning.
    std::vector<uint8_t> rgba(n * 4);
    for (size_t i = 0; i < n; ++i) {
        std::copy_n(&f.rgb[i * 3], 3, &rgba[i * 4]);
        rgba[i * 4 + 3] = 255;
    }
    liq_image* image = liq_image_create_rgba(h.attr, rgba.data(), f.width, f.height, 0);
    if (!image) return false;
    bool ok = liq_histogram_add_image(h.hist, h.attr, image) == LIQ_OK;
    liq_image_destroy(image);
    return ok;
}

// A squared distance, enough for comparing: a difference of 10 counts 200 in red, 400 in green and
// 300 in blue.
float distance(const float* a, const float* c) {
    float dr = a[0] - c[0], dg = a[1] - c[1], db = a[2] - c[2];
    // Weighted as the eye weighs the guns.
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

}  // namespace

bool choose_colours(const std::vector<const convert::Fitted*>& sample, bool seeThrough, FrameColours* out,
                    std::string* error) {
    *out = FrameColours{};
    out->seeThrough = seeThrough;
    int first = seeThrough ? 1 : 0;
    Histogram h;
    bool bars = std::any_of(sample.begin(), sample.end(), [](const convert::Fitted* f) { return f->has_bars(); });
    bool ok = h.attr && liq_set_max_colors(h.attr, 8 - first) == LIQ_OK && liq_set_speed(h.attr, 3) == LIQ_OK &&
              // The palette registers keep 6 bits a gun: choose among those.
              liq_set_min_posterization(h.attr, 2) == LIQ_OK && (h.hist = liq_histogram_create(h.attr));
    for (const convert::Fitted* f : sample) ok = ok && add_picture(h, *f);
    // The bars are drawn in colour 0. A fixed black has luminance 0, so the sort below brings it
    // to that place.
    if (ok && bars && !seeThrough) ok = liq_histogram_add_fixed_color(h.hist, liq_color{0, 0, 0, 255}, 0) == LIQ_OK;
    ok = ok && liq_histogram_quantize(h.hist, h.attr, &h.result) == LIQ_OK;
    if (!ok) {
        *error = "The colours could not be chosen.";
        return false;
    }
    const liq_palette* pal = liq_get_palette(h.result);
    std::vector<Colour> chosen;
    for (unsigned i = 0; i < pal->count; ++i) chosen.push_back({pal->entries[i].r, pal->entries[i].g, pal->entries[i].b});
    std::stable_sort(chosen.begin(), chosen.end(), [](Colour a, Colour b) { return luminance(a) < luminance(b); });
    // The library may return fewer colours than it was allowed: five found with the background
    // showing through give a count of 6.
    out->count = first + int(chosen.size());
    for (size_t k = 0; k < chosen.size(); ++k) {
        Colour c = chosen[k];
        out->map[first + k] = {convert::register_gun(c.r), convert::register_gun(c.g), convert::register_gun(c.b)};
    }
    for (int k = 0; k < 8; ++k) out->shown[size_t(k)] = convert::shown(out->map[size_t(k)]);
    return true;
}

FrameColours colours_of(const std::array<Colour, 16>& colorMap, int count, bool seeThrough) {
    FrameColours out;
    out.count = std::min(count, 8);
    out.seeThrough = seeThrough;
    for (int k = 0; k < out.count; ++k) {
        out.map[size_t(k)] = colorMap[size_t(k)];
        out.shown[size_t(k)] = convert::shown(colorMap[size_t(k)]);
    }
    return out;
}

void put_on_colours(const convert::Fitted& fitted, const FrameColours& colours, const std::vector<Colour>& background,
                    bool dither, std::vector<uint8_t>* pixels) {
    pixels->assign(size_t(kWidth) * kHeight, 0);
    const int w = fitted.width;
    // Floyd and Steinberg's error diffusion, this row's and the next's.
    std::vector<float> now(size_t(w + 2) * 3), below(size_t(w + 2) * 3);
    // The candidates' guns as floats once, not at every comparison (the same
    // numbers: small whole numbers are exact in a float).
    float candidates[8][3];
    for (int k = 0; k < 8; ++k) {
        const Colour c = colours.shown[size_t(k)];
        candidates[k][0] = c.r;
        candidates[k][1] = c.g;
        candidates[k][2] = c.b;
    }
    const int count = colours.count;
    for (int y = 0; y < fitted.height; ++y) {
        // After the swap this still holds the errors the finished row has used up, which would
        // otherwise be added again.
        std::fill(below.begin(), below.end(), 0.0f);
        const uint8_t* rgb = &fitted.rgb[size_t(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            size_t screen = size_t(fitted.y + y) * kWidth + size_t(fitted.x + x);
            if (colours.seeThrough) {
                const Colour b = background[screen];
                candidates[0][0] = b.r;
                candidates[0][1] = b.g;
                candidates[0][2] = b.b;
            }
            float want[3];
            // Clamping drops error that no colour could make good: 250 plus a carried 20 becomes
            // 255, and the new error is measured from there.
            for (int c = 0; c < 3; ++c) want[c] = std::clamp(rgb[x * 3 + c] + now[size_t(x + 1) * 3 + c], 0.0f, 255.0f);
            int best = 0;
            float bestDistance = distance(want, candidates[0]);
            for (int k = 1; k < count; ++k) {
                float d = distance(want, candidates[k]);
                // On a tie the lower number stays, so a background pixel that matches as well as a
                // frame colour keeps colour 0.
                if (d < bestDistance) {
                    best = k;
                    bestDistance = d;
                }
            }
            (*pixels)[screen] = uint8_t(best);
            if (!dither) continue;
            const float* got = candidates[best];
            const float error[3] = {want[0] - got[0], want[1] - got[1], want[2] - got[2]};
            // Pixel x has its error in cell x + 1, so the spare cell at each end catches what
            // spills over the row's edges. The shares add up to 16/16: an error of 16 sends 7
            // right, 3 below left, 5 below and 1 below right.
            for (int c = 0; c < 3; ++c) {
                now[size_t(x + 2) * 3 + c] += error[c] * 7 / 16;
                below[size_t(x) * 3 + c] += error[c] * 3 / 16;
                below[size_t(x + 1) * 3 + c] += error[c] * 5 / 16;
                below[size_t(x + 2) * 3 + c] += error[c] * 1 / 16;
            }
        }
        std::swap(now, below);
    }
}

}  // namespace movietool
