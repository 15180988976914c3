/*
 * Turns RGB pictures into screen pictures of few colours, in three ways. take_exactly keeps a
 * screen-sized picture whose colours already fit, and returns false without a message when they do
 * not. quantise lets libimagequant choose a palette and then renumbers it darkest first; map_onto
 * keeps to a given colour map and calls the quantiser only if some pixel is not one of its
 * colours. The last two work on a fitted picture and end in place, which lays the colour numbers
 * on the screen between the bars.
 */
#include "tools/convert/reduce.h"

#include <libimagequant.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <tuple>

#include "tools/convert/quantiser_threads.h"

namespace convert {

namespace {

// Brightness times 1000, kept in whole numbers so that comparisons are exact. Full blue gives
// 29070, full red 76245, and white 255000.
int luminance(Colour c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

// Equal brightness is settled by red, green and blue, so two different colours never tie and the
// order does not depend on where they were found.
bool darker(Colour a, Colour b) {
    int la = luminance(a), lb = luminance(b);
    if (la != lb) return la < lb;
    return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
}

Colour pixel_at(const uint8_t* rgb, size_t i) { return {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]}; }

// Colour numbers of the fitted picture laid on the screen; the bars are 0.
void place(const Fitted& fitted, const std::vector<uint8_t>& numbers, ScreenPicture* out) {
    out->planes = 3;
    out->pixels.assign(kWidth * kHeight, 0);
    for (int y = 0; y < fitted.height; ++y)
        std::copy_n(&numbers[size_t(y) * fitted.width], fitted.width,
                    &out->pixels[size_t(fitted.y + y) * kWidth + fitted.x]);
}

// Owns the quantiser's objects, so that each return from run_quantiser frees what was made so far.
// The image refers to the pixels in rgba instead of copying them; rgba is a member and so outlives
// the destructor's body, where the image is destroyed.
struct Liq {
    // Members are initialised in the order they are declared: this one stands first so that the
    // thread limit is set before the library is first called.
    bool alone = (quantiser_on_this_thread(), true);
    liq_attr* attr = liq_attr_create();
    liq_image* image = nullptr;
    liq_result* result = nullptr;
    std::vector<uint8_t> rgba;
    ~Liq() {
        if (result) liq_result_destroy(result);
        if (image) liq_image_destroy(image);
        if (attr) liq_attr_destroy(attr);
    }
};

// Quantises the fitted picture with `fixed` colours that must be in the
// result and at most `colours` in all; the colour numbers go to *numbers
// and the palette to *palette.
bool run_quantiser(const Fitted& fitted, const std::vector<Colour>& fixed, int colours, bool posterize,
                   bool dither, std::vector<uint8_t>* numbers, std::vector<Colour>* palette,
                   std::string* error) {
    Liq q;
    size_t n = size_t(fitted.width) * fitted.height;
    q.rgba.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        std::copy_n(&fitted.rgb[i * 3], 3, &q.rgba[i * 4]);
        q.rgba[i * 4 + 3] = 255;
    }
    // The library takes no limit below 2, so a single colour is asked for as 2; map_onto brings
    // any extra palette entry back with nearest. Speed 1 is the slowest setting and the one with
    // the best quality.
    bool ok = q.attr && liq_set_max_colors(q.attr, std::max(colours, 2)) == LIQ_OK &&
              liq_set_speed(q.attr, 1) == LIQ_OK &&
              // The palette registers keep 6 bits a gun: choose among those.
              (!posterize || liq_set_min_posterization(q.attr, 2) == LIQ_OK);
    if (ok) q.image = liq_image_create_rgba(q.attr, q.rgba.data(), fitted.width, fitted.height, 0);
    // From here ok carries the first failure along: once it is false, the remaining library calls
    // are skipped.
    ok = ok && q.image;
    for (Colour c : fixed)
        ok = ok && liq_image_add_fixed_color(q.image, liq_color{c.r, c.g, c.b, 255}) == LIQ_OK;
    ok = ok && liq_image_quantize(q.image, q.attr, &q.result) == LIQ_OK;
    ok = ok && liq_set_dithering_level(q.result, dither ? 1.0f : 0.0f) == LIQ_OK;
    numbers->resize(n);
    ok = ok && liq_write_remapped_image(q.result, q.image, numbers->data(), n) == LIQ_OK;
    if (!ok) {
        *error = "The colours could not be reduced.";
        return false;
    }
    // Remapping refines the palette: it is read only now.
    const liq_palette* pal = liq_get_palette(q.result);
    palette->clear();
    for (unsigned i = 0; i < pal->count; ++i) palette->push_back({pal->entries[i].r, pal->entries[i].g, pal->entries[i].b});
    return true;
}

// Compares squared distances in RGB; -1 marks that nothing has been measured yet. The first of
// equally near colours wins, and an empty list gives 0.
int nearest(Colour c, const std::vector<Colour>& among) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < among.size(); ++i) {
        long dr = c.r - among[i].r, dg = c.g - among[i].g, db = c.b - among[i].b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

bool take_exactly(const RgbImage& image, ScreenPicture* out) {
    if (image.width != kWidth || image.height != kHeight) return false;
    size_t n = size_t(kWidth) * kHeight;
    out->planes = 3;
    out->colorMap = {};
    // Indices that are all below kColours are kept with the file's own numbering, even where two
    // palette entries look alike. An indexed file with a higher index can still pass below, where
    // its distinct colours are counted.
    if (!image.index.empty() && std::all_of(image.index.begin(), image.index.end(), [](uint8_t k) { return k < kColours; })) {
        out->pixels = image.index;
        for (size_t i = 0; i < kColours && i < image.palette.size(); ++i) out->colorMap[i] = image.palette[i];
        return true;
    }
    std::vector<Colour> colours;
    for (size_t i = 0; i < n; ++i) {
        Colour c = pixel_at(image.rgb.data(), i);
        if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
        // One colour too many ends the attempt. By now the plane count and colour map in *out have
        // been reset, while its pixels are untouched.
        if (colours.size() == kColours) return false;
        colours.push_back(c);
    }
    std::sort(colours.begin(), colours.end(), darker);
    out->pixels.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Colour c = pixel_at(image.rgb.data(), i);
        out->pixels[i] = uint8_t(std::find(colours.begin(), colours.end(), c) - colours.begin());
    }
    std::copy(colours.begin(), colours.end(), out->colorMap.begin());
    return true;
}

bool quantise(const Fitted& fitted, bool dither, ScreenPicture* out, std::string* error) {
    std::vector<Colour> fixed;
    // The bars need black, so it takes one of the kColours places.
    if (fitted.has_bars()) fixed.push_back({0, 0, 0});
    std::vector<uint8_t> numbers;
    std::vector<Colour> palette;
    if (!run_quantiser(fitted, fixed, kColours, true, dither, &numbers, &palette, error)) return false;

    // Colour numbers darkest first, so that black (the bars') is colour 0.
    std::vector<int> order(palette.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return darker(palette[size_t(a)], palette[size_t(b)]); });
    // order lists old numbers by new place, and renumber is its inverse. For a palette of white,
    // black, red, order is 1, 2, 0, so renumber becomes 2, 0, 1: white gets 2, black 0 and red 1.
    std::vector<uint8_t> renumber(palette.size());
    out->colorMap = {};
    for (size_t k = 0; k < order.size(); ++k) {
        renumber[size_t(order[k])] = uint8_t(k);
        Colour c = palette[size_t(order[k])];
        out->colorMap[k] = {register_gun(c.r), register_gun(c.g), register_gun(c.b)};
    }
    // Done before place, whose bars are already in the new numbering.
    for (uint8_t& v : numbers) v = renumber[v];
    place(fitted, numbers, out);
    return true;
}

bool map_onto(const Fitted& fitted, const std::array<Colour, 16>& colorMap, int count, bool dither,
              ScreenPicture* out, std::string* error) {
    // Pixels are compared with the colours as shown() gives them, while *out receives the map's
    // entries unchanged. count must not exceed the 16 entries of colorMap.
    std::vector<Colour> shownColours;
    for (int i = 0; i < count; ++i) shownColours.push_back(shown(colorMap[size_t(i)]));
    out->colorMap = {};
    std::copy_n(colorMap.begin(), count, out->colorMap.begin());

    size_t n = size_t(fitted.width) * fitted.height;
    std::vector<uint8_t> numbers(n);
    // A picture made of those very colours (one written out by us, say)
    // comes back unchanged.
    bool exact = true;
    // Stops at the first pixel that is no given colour; the numbers found so far are then
    // overwritten by the quantiser. Where the map holds a colour twice, its lower number is used.
    for (size_t i = 0; i < n && exact; ++i) {
        auto at = std::find(shownColours.begin(), shownColours.end(), pixel_at(fitted.rgb.data(), i));
        exact = at != shownColours.end();
        if (exact) numbers[i] = uint8_t(at - shownColours.begin());
    }
    if (!exact) {
        std::vector<Colour> palette;
        if (!run_quantiser(fitted, shownColours, count, false, dither, &numbers, &palette, error)) return false;
        // The quantiser orders its palette its own way: back to ours.
        std::vector<uint8_t> renumber(palette.size());
        // The given colours went in as fixed ones, so each comes back as itself or very close to
        // it, and the nearest one tells its number.
        for (size_t k = 0; k < palette.size(); ++k) renumber[k] = uint8_t(nearest(palette[k], shownColours));
        for (uint8_t& v : numbers) v = renumber[v];
    }
    place(fitted, numbers, out);
    return true;
}

}  // namespace convert
