// The desktop icon: the clapperboard of the capture button, drawn as shapes
// on a 256-unit square and sampled at the size asked for, so that every size
// is sharp and smooth-edged rather than a scaled-up button picture.
//
//   make_icon SIZE OUT.png
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

Rgba hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, 1}; }

// The button's colours, a little deepened for a desktop.
const Rgba kSlate = hex(0x25202c);
const Rgba kRim = hex(0x7b6f86);
const Rgba kWhite = hex(0xf4f0f6);
const Rgba kChalk = hex(0xd77ddd);
const Rgba kHinge = hex(0xc9c1cd);
const Rgba kShadow = {0, 0, 0, 0.28};

constexpr double kLeft = 22, kRight = 234;       // the board's sides
constexpr double kBarTop = 90, kBarBottom = 114;  // the fixed striped bar
constexpr double kBottom = 232;
constexpr double kOpen = 13 * M_PI / 180;        // the clapper stands open this far
constexpr double kStripe = 27;                   // stripe width along a bar

// One pixel of the size being drawn, in units: the chalk lines are kept at
// least a pixel thick and on whole pixels, so they stay crisp when small.
double g_unit = 1;
double snap(double v) { return std::round(v / g_unit) * g_unit; }
double thick(double v) { return std::fmax(v, g_unit); }

bool in_rounded(double x, double y, double x0, double y0, double x1, double y1, double r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    double cx = std::fmin(std::fmax(x, x0 + r), x1 - r), cy = std::fmin(std::fmax(y, y0 + r), y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Slanted stripes along a bar: u along it, v across it from its bottom
// edge; the clapper's lean the other way, as on a real board.
const Rgba& stripe(double u, double v, double slant) {
    long k = long(std::floor((u + v * slant) / kStripe));
    return (k & 1) ? kSlate : kWhite;
}

// The colour at (x, y), painted back to front; alpha 0 where nothing is.
Rgba sample(double x, double y) {
    Rgba c;
    // A soft shadow under the board.
    if (in_rounded(x, y, kLeft + 4, kBarTop + 10, kRight + 4, kBottom + 8, 16)) c = kShadow;

    // The board: a rim, the slate, its ruled lines.
    if (in_rounded(x, y, kLeft, kBarTop, kRight, kBottom, 14)) c = kRim;
    if (in_rounded(x, y, kLeft + 4, kBarTop + 4, kRight - 4, kBottom - 4, 11)) {
        c = kSlate;
        if (y < kBarBottom) c = stripe(x - kLeft, kBarBottom - y, 0.9);
        double mid = snap((kLeft + kRight) / 2 - 2.5), t = thick(5);
        bool rule = false;
        for (double ry : {146.0, 178.0, 208.0})
            rule |= y >= snap(ry) && y < snap(ry) + t && x >= kLeft + 20 && x <= kRight - 20;
        rule |= x >= mid && x < mid + t && y >= snap(146) && y < snap(208) + t;
        rule |= y >= snap(128) && y < snap(128) + t && x >= kLeft + 20 && x <= kLeft + 92;  // the title line
        if (rule) c = kChalk;
        if (y >= kBarBottom - 1 && y < kBarBottom + 3) c = kRim;  // where the bar meets the slate
    }

    // The clapper, turned up round its hinge at the board's top left.
    double hx = kLeft, hy = kBarTop;
    double dx = x - hx, dy = y - hy;
    double u = dx * std::cos(kOpen) - dy * std::sin(kOpen);  // along the clapper
    double v = -(dx * std::sin(kOpen) + dy * std::cos(kOpen));  // up from its lower edge
    if (in_rounded(u, v, 0, 2, kRight - kLeft, 28, 5)) {
        c = kRim;
        if (in_rounded(u, v, 4, 6, kRight - kLeft - 4, 24, 3)) c = stripe(u, v - 6, -0.9);
    }

    // The hinge pin.
    double px = kLeft + 13, py = kBarTop + 11;
    double d = std::hypot(x - px, y - py);
    if (d <= 8) c = kHinge;
    if (d <= 3) c = kSlate;
    return c;
}

bool write_png(const char* path, int size, const std::vector<unsigned char>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: make_icon SIZE OUT.png\n");
        return 2;
    }
    int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) return 2;
    // Enough samples a pixel that even the smallest size has smooth edges.
    const int n = size <= 64 ? 8 : 4;
    const double unit = 256.0 / size;
    g_unit = unit;
    std::vector<unsigned char> rgba(size_t(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Averaged with alpha weighting, so edges against nothing stay clean.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    Rgba c = sample((px + (sx + 0.5) / n) * unit, (py + (sy + 0.5) / n) * unit);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            unsigned char* out = &rgba[(size_t(py) * size + px) * 4];
            double count = double(n) * n;
            auto byte = [](double v) { return (unsigned char)std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255); };
            out[0] = a > 0 ? byte(r / a) : 0;
            out[1] = a > 0 ? byte(g / a) : 0;
            out[2] = a > 0 ? byte(b / a) : 0;
            out[3] = byte(a / count);
        }
    if (!write_png(argv[2], size, rgba)) {
        fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
