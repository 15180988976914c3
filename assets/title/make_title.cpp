// Draws the title picture the program shows at start and writes it the way
// the program reads it: 768 bytes of palette (red, green, blue, 0..63 each,
// for the 256 colours in order), then 320 x 200 pixel bytes, top row first.
//
//   make_title OUT.pic [VIEW.ppm]
//
// The picture is painted in full colour with 4 x 4 samples a pixel, then
// reduced to 256 colours: a palette fitted to the picture, and ordered
// dithering between neighbouring palette colours so that the long gradients
// show no bands. Nothing is random: the same program draws the same file.
// The optional PPM shows the result as the display would, for looking at.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kW = 320, kH = 200, kSub = 4;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- colour

struct Rgb {
    double r, g, b;
};
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Rgb mix(Rgb a, Rgb b, double t) { return a + (b - a) * t; }
Rgb rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
double smooth(double e0, double e1, double x) {
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A colour along stops placed at increasing positions, eased between them
// so that no kink in the ramp shows as a line.
struct Stop {
    double at;
    Rgb colour;
};
Rgb ramp(const std::vector<Stop>& stops, double x) {
    if (x <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (x <= stops[i].at)
            return mix(stops[i - 1].colour, stops[i].colour,
                       smooth(stops[i - 1].at, stops[i].at, x));
    return stops.back().colour;
}

// Light from the upper left, in front: the shading of every rounded thing.
// The normal is in screen terms: x right, y down, z towards the viewer.
Rgb shade(Rgb base, double nx, double ny, double nz, double shine) {
    const double lx = -0.48, ly = -0.62, lz = 0.62;
    double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
    double rz = 2 * (nx * lx + ny * ly + nz * lz) * nz - lz;  // reflection towards the eye
    double specular = std::pow(std::max(0.0, rz), 18) * shine;
    return base * (0.38 + 0.78 * diffuse) + Rgb{1, 0.97, 0.88} * specular;
}

// The normal of a round tube of radius r, at offset (ox, oy) from its axis.
Rgb shade_tube(Rgb base, double ox, double oy, double r, double shine) {
    double nx = ox / r, ny = oy / r;
    double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    return shade(base, nx, ny, nz, shine);
}

// ------------------------------------------------------------ geometry

struct Vec {
    double x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double length(Vec a) { return std::sqrt(dot(a, a)); }

// Offset from the nearest point of segment a-b to p.
Vec off_segment(Vec p, Vec a, Vec b) {
    Vec ab = b - a;
    double len2 = dot(ab, ab);
    double t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return p - (a + ab * t);
}

double rounded_box(double x, double y, double hw, double hh, double r) {
    double qx = std::fabs(x) - hw + r, qy = std::fabs(y) - hh + r;
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// ------------------------------------------------------------ lettering

// The name is written with a round pen: every letter is a few centre-line
// strokes, straight or circular, in units of the capital height with y up
// from the baseline. Letters are then slanted and lit like bent gold bars.
struct Stroke {
    bool arc;
    Vec a, b;                  // a segment's ends
    Vec c;                     // an arc's centre,
    double r, from, sweep;     // radius, start angle and sweep, anticlockwise
};

constexpr double kPen = 0.095;     // pen radius
constexpr double kXHeight = 0.66;  // height of the small letters

Stroke seg(double x0, double y0, double x1, double y1) {
    return {false, {x0, y0}, {x1, y1}, {}, 0, 0, 0};
}
Stroke arc(double cx, double cy, double r, double from_deg, double to_deg) {
    return {true, {}, {}, {cx, cy}, r, from_deg * kPi / 180, (to_deg - from_deg) * kPi / 180};
}

Vec off_stroke(const Stroke& s, Vec p) {
    if (!s.arc) return off_segment(p, s.a, s.b);
    Vec d = p - s.c;
    double rel = std::atan2(d.y, d.x) - s.from;
    rel -= 2 * kPi * std::floor(rel / (2 * kPi));
    if (rel <= s.sweep) {
        double len = length(d);
        if (len == 0) return {s.r, 0};
        return d * ((len - s.r) / len);
    }
    Vec e0 = s.c + Vec{std::cos(s.from), std::sin(s.from)} * s.r;
    Vec e1 = s.c + Vec{std::cos(s.from + s.sweep), std::sin(s.from + s.sweep)} * s.r;
    Vec o0 = p - e0, o1 = p - e1;
    return dot(o0, o0) < dot(o1, o1) ? o0 : o1;
}

std::vector<Stroke> glyph(char c) {
    const double w = kPen, x = kXHeight;
    const double ro = x / 2 - w;  // bowl of o, p, a
    switch (c) {
    case 'S': {
        // Two bowls meeting on the spine; the upper one a little narrower.
        double r1 = 0.195, r2 = (1 - 2 * w) / 2 - r1, cx = w + r2;
        return {arc(cx, 1 - w - r1, r1, 32, 270), arc(cx, w + r2, r2, 212, 450)};
    }
    case 's': {
        // The capital's two bowls, brought down to the small letters.
        double r1 = 0.125, r2 = (x - 2 * w) / 2 - r1, cx = w + r2;
        return {arc(cx, x - w - r1, r1, 30, 270), arc(cx, w + r2, r2, 210, 450)};
    }
    case 'n': {
        double ra = 0.17, top = x - w - ra;
        return {seg(w, w, w, x - w), arc(w + ra, top, ra, 0, 180),
                seg(w + 2 * ra, top, w + 2 * ra, w)};
    }
    case '-':
        return {seg(w, 0.3, 0.36 - w, 0.3)};
    case 't':
        return {seg(w + 0.02, 0.93, w + 0.02, w + 0.19), arc(w + 0.21, w + 0.19, 0.19, 180, 305),
                seg(w - 0.06, x - w, w + 0.28, x - w)};
    case 'o':
        return {arc(w + ro, x / 2, ro, 0, 360)};
    case 'p':
        return {arc(w + ro, x / 2, ro, 0, 360), seg(w, x - w, w, -0.33)};
    case 'i':
        return {seg(w, w, w, x - w), seg(w, x + 0.2, w, x + 0.2)};
    case 'x':
        return {seg(w, x - w, 0.56 - w, w), seg(w, w, 0.56 - w, x - w)};
    case '_':
        return {seg(w - 0.04, -0.16, 0.62 - w, -0.16)};
    case 'C': {
        double rc = 0.5 - w;
        return {arc(w + rc, 0.5, rc, 48, 312)};
    }
    case 'a':
        return {arc(w + ro, x / 2, ro, 0, 360), seg(w + 2 * ro, x - w, w + 2 * ro, w)};
    case 'm': {
        double ra = 0.145, top = x - w - ra;
        return {seg(w, w, w, x - w), arc(w + ra, top, ra, 0, 180),
                seg(w + 2 * ra, top, w + 2 * ra, w), arc(w + 3 * ra, top, ra, 0, 180),
                seg(w + 4 * ra, top, w + 4 * ra, w)};
    }
    }
    return {};
}

// Left and right ink edges of a set of strokes, pen included.
void ink_extent(const std::vector<Stroke>& ss, double* lo, double* hi) {
    *lo = 1e9, *hi = -1e9;
    for (const Stroke& s : ss) {
        for (int i = 0; i <= 64; ++i) {
            double px = s.arc ? s.c.x + s.r * std::cos(s.from + s.sweep * i / 64)
                              : s.a.x + (s.b.x - s.a.x) * i / 64;
            *lo = std::min(*lo, px - kPen);
            *hi = std::max(*hi, px + kPen);
        }
    }
}

struct Letter {
    std::vector<Stroke> strokes;
    double lo, hi;  // ink extent along x, in title units
};

struct Title {
    std::vector<Letter> letters;
    double pen;                           // ink radius, may be finer than kPen
    double scale, slant, left, baseline;  // pixels per unit, shear, placement
};

Title make_title(const std::string& text, double left, double width, double baseline,
                 double slant, double pen) {
    Title t;
    t.slant = slant;
    t.pen = pen;
    const double gap = 0.13;
    double cursor = 0;
    for (char c : text) {
        Letter l;
        l.strokes = glyph(c);
        double lo = 0, hi = 0.2;  // a space has no ink, only width
        if (!l.strokes.empty()) ink_extent(l.strokes, &lo, &hi);
        for (Stroke& s : l.strokes) {
            double dx = cursor - lo;
            s.a.x += dx, s.b.x += dx, s.c.x += dx;
        }
        l.lo = cursor, l.hi = cursor + hi - lo;
        // The underscore lies low, so the capital after it may come closer.
        cursor = l.hi + (c == '_' ? gap - 0.07 : gap);
        t.letters.push_back(l);
    }
    double units = cursor - gap + t.slant;
    t.scale = width / units;
    t.left = left;
    t.baseline = baseline;
    return t;
}

struct TitleHit {
    double edge;  // signed distance to the ink's edge, pixels (negative inside)
    Vec off;      // from the pen's centre line, pixels, screen orientation
    double gy;    // height in the lettering, capital height = 1
};

bool title_hit(const Title& t, double sx, double sy, double reach, TitleHit* hit) {
    double gy = (t.baseline - sy) / t.scale;
    if (gy < -0.33 - t.pen - reach || gy > 1 + reach) return false;
    double gx = (sx - t.left) / t.scale - t.slant * gy;
    Vec p{gx, gy};
    double best = 1e9;
    Vec best_off{};
    for (const Letter& l : t.letters) {
        if (gx < l.lo - reach || gx > l.hi + reach) continue;
        for (const Stroke& s : l.strokes) {
            Vec o = off_stroke(s, p);
            double d = dot(o, o);
            if (d < best) best = d, best_off = o;
        }
    }
    if (best > 1e8) return false;
    hit->edge = (std::sqrt(best) - t.pen) * t.scale;
    hit->off = {best_off.x * t.scale, -best_off.y * t.scale};
    hit->gy = gy;
    return true;
}

// ------------------------------------------------------------ the figure

// A little clay figure walking to the right: one pose per film frame, made
// of rounded limbs, far limbs darker, standing on the ground line.
struct Capsule {
    Vec a, b;
    double r;
    Rgb colour;
};

struct Figure {
    std::vector<Capsule> parts;  // front first
    Vec head;
    double head_r;
    Vec shadow;                  // centre of the shadow on the ground
};

constexpr double kGround = 39.5;  // in frame pixels from the frame's top

Vec limb_end(Vec from, double deg, double len) {
    double a = deg * kPi / 180;
    return {from.x + std::sin(a) * len, from.y + std::cos(a) * len};
}

Figure pose(int step, double x) {
    // The walk cycle in eight steps; a leg's phase 0 is its heel strike in
    // front. The knee folds while the leg swings forward.
    const Rgb trousers = rgb8(52, 78, 170), jumper = rgb8(214, 58, 40), skin = rgb8(246, 196, 150);
    const Rgb boots = rgb8(70, 42, 30);
    double phase = step * 2 * kPi / 8;
    struct Leg {
        double thigh, shin;
    } legs[2];
    for (int s = 0; s < 2; ++s) {
        double ph = phase + s * kPi;
        double thigh = 24 * std::cos(ph);
        double knee = 4 + 52 * std::max(0.0, -std::sin(ph));
        legs[s] = {thigh, thigh - knee};
    }
    const double thigh_len = 7.2, shin_len = 7.2;
    // Stand the hip on whichever foot reaches lowest.
    double drop = 0;
    for (const Leg& l : legs)
        drop = std::max(drop, std::cos(l.thigh * kPi / 180) * thigh_len +
                                  std::cos(l.shin * kPi / 180) * shin_len);
    Vec hip{x, kGround - drop - 1.6};
    Vec neck{x + 1.0, hip.y - 10.5};
    Figure f;
    f.head = {neck.x + 0.9, neck.y - 4.6};
    f.head_r = 4.4;
    f.shadow = {x + 0.5, kGround + 0.6};

    std::vector<Capsule> near, far;
    for (int s = 0; s < 2; ++s) {
        std::vector<Capsule>& side = s == 0 ? near : far;
        double dim = s == 0 ? 1.0 : 0.62;
        Vec knee = limb_end(hip, legs[s].thigh, thigh_len);
        Vec ankle = limb_end(knee, legs[s].shin, shin_len);
        // The foot stays level until the leg trails, then rolls onto its toe.
        double toe = std::max(0.0, -legs[s].thigh - 8) * 2.2;
        Vec tip = limb_end(ankle, 90 - toe, 3.4);
        side.push_back({ankle, tip, 1.7, boots * dim});
        side.push_back({knee, ankle, 1.9, trousers * dim});
        side.push_back({hip, knee, 2.1, trousers * dim});
        // The arm swings against the leg on its side.
        double ph = phase + s * kPi;
        double upper = -26 * std::cos(ph);
        double fore = upper + 18 + 16 * std::max(0.0, -std::cos(ph));
        Vec shoulder{neck.x, neck.y + 1.6};
        Vec elbow = limb_end(shoulder, upper, 5.6);
        Vec hand = limb_end(elbow, fore, 5.2);
        side.push_back({hand, hand, 1.9, skin * dim});
        side.push_back({elbow, hand, 1.55, jumper * dim});
        side.push_back({shoulder, elbow, 1.7, jumper * dim});
    }
    // Near arm in front of everything, then near leg, body, far limbs.
    f.parts.insert(f.parts.end(), near.begin() + 3, near.end());
    f.parts.insert(f.parts.end(), near.begin(), near.begin() + 3);
    f.parts.push_back({hip, neck, 3.3, jumper});
    f.parts.insert(f.parts.end(), far.begin(), far.end());
    return f;
}

// What one film frame shows, at (fx, fy) pixels from its top left corner.
Rgb frame_picture(const Figure& f, double fx, double fy) {
    // Head: in front of everything, with an eye looking ahead.
    Vec dh = Vec{fx, fy} - f.head;
    if (dot(dh, dh) < f.head_r * f.head_r) {
        Vec eye = f.head + Vec{2.2, -0.6};
        Vec de = Vec{fx, fy} - eye;
        if (dot(de, de) < 0.8 * 0.8) return rgb8(30, 20, 24);
        Rgb hair = rgb8(92, 50, 28);
        bool on_hair = fy < f.head.y - 1.2 - 0.35 * (fx - f.head.x) && fx < f.head.x + 3.0;
        return shade_tube(on_hair ? hair : rgb8(246, 196, 150), dh.x, dh.y, f.head_r, 0.35);
    }
    for (const Capsule& c : f.parts) {
        Vec o = off_segment({fx, fy}, c.a, c.b);
        if (dot(o, o) < c.r * c.r) return shade_tube(c.colour, o.x, o.y, c.r, 0.25);
    }
    Rgb sky = ramp({{0, rgb8(120, 178, 228)}, {kGround, rgb8(236, 232, 206)}}, fy);
    // A cloud; it stays put while the figure walks past it.
    double cloud = 0;
    const Vec puffs[] = {{12, 11}, {18, 8}, {24, 11.5}, {17, 13}};
    const double radii[] = {4.2, 5.0, 4.0, 4.2};
    for (int i = 0; i < 4; ++i) {
        Vec d = Vec{fx, fy} - puffs[i];
        cloud = std::max(cloud, 1 - smooth(radii[i] - 0.9, radii[i] + 0.4, length(d)));
    }
    sky = mix(sky, mix(rgb8(255, 255, 255), rgb8(210, 222, 238), clamp01((fy - 7) / 9)), cloud);
    if (fy < kGround) return sky;
    Rgb ground = ramp({{kGround, rgb8(128, 170, 78)}, {47, rgb8(70, 108, 48)}}, fy);
    double sx = (fx - f.shadow.x) / 7.5, sy = (fy - f.shadow.y) / 1.6;
    double shadow = 1 - smooth(0.55, 1.1, std::sqrt(sx * sx + sy * sy));
    return ground * (1 - 0.38 * shadow);
}

// ------------------------------------------------------------ the scene

struct Scene {
    Title title, tagline;
    std::vector<Figure> figures;  // one per frame on the strip
};

// The film strip crosses the picture at a slight angle; u runs along it,
// v across it, both in pixels from its centre.
constexpr double kStripX = 160, kStripY = 121, kStripAngle = -4.0 * kPi / 180;
constexpr double kStripHalf = 35;   // half its height
constexpr double kPitch = 64;       // from frame to frame
constexpr double kFrameHalfW = 28, kFrameHalfH = 23.5;
constexpr int kFrames = 7;          // frames -3 .. 3 are on the picture

void strip_coords(double x, double y, double* u, double* v) {
    double dx = x - kStripX, dy = y - kStripY;
    double c = std::cos(kStripAngle), s = std::sin(kStripAngle);
    *u = dx * c + dy * s;
    *v = -dx * s + dy * c;
}

Rgb backdrop(double x, double y) {
    // A warm evening: deep plum above, glowing amber below, a little
    // lighter behind the strip and darker into the corners.
    Rgb sky = ramp({{-10, rgb8(34, 14, 58)},
                    {55, rgb8(96, 28, 86)},
                    {112, rgb8(196, 72, 74)},
                    {160, rgb8(240, 140, 70)},
                    {205, rgb8(255, 196, 104)}},
                   y);
    double gx = (x - 160) / 190, gy = (y - 125) / 80;
    double glow = std::exp(-(gx * gx + gy * gy) * 1.6);
    sky = mix(sky, sky * Rgb{1.18, 1.1, 1.0}, glow);
    double vx = (x - 160) / 160, vy = (y - 100) / 100;
    return sky * (1 - 0.22 * (vx * vx * 0.8 + vy * vy * 0.35));
}

Rgb film(double u, double v, const Scene& sc) {
    int k = static_cast<int>(std::floor(u / kPitch + 0.5));
    double fu = u - k * kPitch;
    if (k >= -kFrames / 2 && k <= kFrames / 2 &&
        rounded_box(fu, v, kFrameHalfW, kFrameHalfH, 1.5) < 0)
        return frame_picture(sc.figures[k + kFrames / 2], fu + kFrameHalfW, v + kFrameHalfH);
    // The base: nearly black, with a soft sheen along its length and a
    // bright rim on the edge that faces the light.
    double across = v / kStripHalf;
    Rgb base = rgb8(26, 20, 24) + rgb8(34, 26, 30) * std::exp(-across * across * 9);
    if (v < -kStripHalf + 1.2) base = base + rgb8(60, 46, 50);
    return base;
}

bool in_perforation(double u, double v) {
    double pu = u - kPitch / 4 * std::floor(u / (kPitch / 4) + 0.5);
    double pv = std::fabs(v) - (kStripHalf - 5.8);
    return rounded_box(pu, pv, 2.8, 2.1, 1.0) < 0;
}

// A clapperboard lies in front of the strip at the lower right, its clapper
// raised for the next take. (cu, cv) are pixels from the slate's centre.
constexpr double kClapX = 262, kClapY = 172, kClapAngle = 7.0 * kPi / 180;
constexpr double kClapOpen = -13.0 * kPi / 180;

void clap_coords(double x, double y, double* cu, double* cv) {
    double dx = x - kClapX, dy = y - kClapY;
    double c = std::cos(kClapAngle), s = std::sin(kClapAngle);
    *cu = dx * c + dy * s;
    *cv = -dx * s + dy * c;
}

// The clapper is turned up about its hinge at the left end: (ru, rv) are
// the clapper's own coordinates, as if it were shut.
const Vec kHinge{-30, -20.5};
void clapper_coords(double cu, double cv, double* ru, double* rv) {
    double hc = std::cos(-kClapOpen), hs = std::sin(-kClapOpen);
    *ru = kHinge.x + (cu - kHinge.x) * hc - (cv - kHinge.y) * hs;
    *rv = kHinge.y + (cu - kHinge.x) * hs + (cv - kHinge.y) * hc;
}
double clapper(double ru, double rv) { return rounded_box(ru, rv + 25, 30, 4.3, 1); }
double clap_bar(double cu, double cv) { return rounded_box(cu, cv + 16, 30, 4.5, 1); }
double clap_slate(double cu, double cv) { return rounded_box(cu, cv - 4, 30, 16, 2); }

// Distance to the clapperboard's outline, for its shadow.
double clap_edge(double cu, double cv) {
    double ru, rv;
    clapper_coords(cu, cv, &ru, &rv);
    return std::min({clap_slate(cu, cv), clap_bar(cu, cv), clapper(ru, rv)});
}

// The clapper's stripes lean one way, the bar beneath leans the other, as
// on the real thing; each part has a dark edge so the two bars read apart.
Rgb stripes(double cu, double cv, double lean, double edge) {
    bool white = static_cast<int>(std::floor((cu + 40 - cv * lean) / 7.5)) % 2 == 0;
    Rgb c = white ? rgb8(238, 236, 226) : rgb8(30, 30, 36);
    return edge > -0.8 ? rgb8(16, 14, 20) : c;
}

bool clapperboard(double x, double y, Rgb* out) {
    double cu, cv;
    clap_coords(x, y, &cu, &cv);
    if (std::fabs(cu) > 40 || cv < -45 || cv > 26) return false;
    double ru, rv;
    clapper_coords(cu, cv, &ru, &rv);
    Vec dp = Vec{cu, cv} - Vec{kHinge.x + 1.5, kHinge.y};
    if (dot(dp, dp) < 2.2 * 2.2) {
        *out = shade_tube(rgb8(170, 170, 178), dp.x, dp.y, 2.2, 0.8);
        return true;
    }
    double upper = clapper(ru, rv);
    if (upper < 0) {
        *out = stripes(ru, rv, 0.8, upper) * (rv + 25 < -2.6 ? 1.12 : 1.0);
        return true;
    }
    double lower = clap_bar(cu, cv);
    if (lower < 0) {
        *out = stripes(cu, cv, -0.8, lower) * (cv + 16 < -2.8 ? 1.1 : 0.92);
        return true;
    }
    double slate = clap_slate(cu, cv);
    if (slate < 0) {
        // The slate, with chalk lines ruled for scene and take.
        Rgb c = ramp({{-12, rgb8(62, 62, 72)}, {22, rgb8(34, 34, 42)}}, cv);
        bool chalk = std::fabs(cv + 1) < 0.45 || std::fabs(cv - 10) < 0.45 ||
                     (std::fabs(cu - 2) < 0.45 && cv > -1 && cv < 18);
        if (chalk && std::fabs(cu) < 27) c = rgb8(210, 210, 200);
        if (slate > -0.8) c = rgb8(16, 14, 20);
        *out = c;
        return true;
    }
    return false;
}

Rgb sample(const Scene& sc, double x, double y) {
    TitleHit th;
    if (title_hit(sc.title, x, y, 0.05, &th) && th.edge < 1.3) {
        if (th.edge > 0) return rgb8(44, 12, 26);  // the dark rim round each letter
        Rgb gold = ramp({{-0.35, rgb8(176, 70, 16)},
                         {0.15, rgb8(226, 122, 26)},
                         {0.55, rgb8(255, 194, 58)},
                         {1.0, rgb8(255, 230, 130)}},
                        th.gy);
        return shade_tube(gold, th.off.x, th.off.y, kPen * sc.title.scale, 0.9);
    }
    if (title_hit(sc.tagline, x, y, 0.05, &th) && th.edge < 0)
        return ramp({{0, rgb8(255, 250, 226)}, {0.66, rgb8(255, 226, 168)}}, th.gy);
    Rgb c;
    if (clapperboard(x, y, &c)) return c;

    double u, v;
    strip_coords(x, y, &u, &v);
    if (std::fabs(v) < kStripHalf && !in_perforation(u, v)) {
        c = film(u, v, sc);
    } else {
        c = backdrop(x, y);
        // Soft shadows of the strip and of the lettering, cast down and right.
        double su, sv;
        strip_coords(x - 3, y - 6, &su, &sv);
        double strip_shadow = 1 - smooth(-5, 5, std::fabs(sv) - kStripHalf);
        double title_shadow = 0;
        if (title_hit(sc.title, x - 3, y - 4, 0.2, &th))
            title_shadow = 1 - smooth(-1.5, 4.0, th.edge);
        if (title_hit(sc.tagline, x - 1, y - 1.5, 0.3, &th))
            title_shadow = std::max(title_shadow, 1 - smooth(-0.8, 1.6, th.edge));
        c = c * (1 - std::max(strip_shadow * 0.5, title_shadow * 0.55));
    }
    double cu, cv;
    clap_coords(x - 3, y - 5, &cu, &cv);
    double clap_shadow = 1 - smooth(-4, 4, clap_edge(cu, cv));
    return c * (1 - 0.5 * clap_shadow);
}

// ------------------------------------------------------------ small print

// A small pixel font for the line at the foot: each glyph is nine rows,
// two above the small letters, five for them, two below the baseline.
struct PixelGlyph {
    char c;
    const char* rows;  // rows separated by '|'
};
const PixelGlyph kSmallFont[] = {
    {'a', "....|....|.##.|...#|.###|#..#|.###|....|...."},
    {'e', "....|....|.##.|#..#|####|#...|.###|....|...."},
    {'i', "#|.|#|#|#|#|#|.|."},
    {'n', "....|....|###.|#..#|#..#|#..#|#..#|....|...."},
    {'o', "....|....|.##.|#..#|#..#|#..#|.##.|....|...."},
    {'r', "...|...|#.#|##.|#..|#..|#..|...|..."},
    {'s', "....|....|.###|#...|.##.|...#|###.|....|...."},
    {'v', ".....|.....|#...#|#...#|.#.#.|.#.#.|..#..|.....|....."},
    {'1', "..#|.##|..#|..#|..#|..#|..#|...|..."},
    {'0', ".##.|#..#|#..#|#..#|#..#|#..#|.##.|....|...."},
    {'.', ".|.|.|.|.|.|#|.|."},
    {' ', "..|..|..|..|..|..|..|..|.."},
};

std::vector<std::string> glyph_rows(char c) {
    for (const PixelGlyph& g : kSmallFont) {
        if (g.c != c) continue;
        std::vector<std::string> rows(1);
        for (const char* p = g.rows; *p; ++p) {
            if (*p == '|') rows.emplace_back();
            else rows.back() += *p;
        }
        return rows;
    }
    return {};
}

int text_width(const std::string& s) {
    int w = 0;
    for (char c : s) w += static_cast<int>(glyph_rows(c)[0].size()) + 1;
    return w - 1;
}

void small_text(std::vector<Rgb>* img, const std::string& s, int x, int top, Rgb ink, Rgb shadow) {
    for (int pass = 0; pass < 2; ++pass) {
        int cx = x;
        for (char c : s) {
            std::vector<std::string> rows = glyph_rows(c);
            for (std::size_t r = 0; r < rows.size(); ++r)
                for (std::size_t i = 0; i < rows[r].size(); ++i) {
                    if (rows[r][i] != '#') continue;
                    int px = cx + static_cast<int>(i) + (pass == 0), py = top + static_cast<int>(r) + (pass == 0);
                    if (px < 0 || px >= kW || py < 0 || py >= kH) continue;
                    Rgb& dst = (*img)[py * kW + px];
                    dst = pass == 0 ? mix(dst, shadow, 0.55) : ink;
                }
            cx += static_cast<int>(rows[0].size()) + 1;
        }
    }
}

// ------------------------------------------------------------ 256 colours

// Colours in DAC units (0..63); distances weigh green most, as the eye does.
struct Dac {
    double r, g, b;
};
double dist2(const Dac& a, const Dac& b) {
    double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 0.30 * dr * dr + 0.59 * dg * dg + 0.11 * db * db;
}

// Median cut for a start, then rounds of k-means. Entry 0 stays black, the
// colour of the border and of the screen before the picture arrives.
std::vector<Dac> fit_palette(const std::vector<Dac>& px) {
    struct Box {
        std::size_t begin, end;
    };
    std::vector<Dac> pts = px;
    auto channel = [](const Dac& d, int ch) { return ch == 0 ? d.r : ch == 1 ? d.g : d.b; };
    auto spread = [&](const Box& b, int* axis) {
        double best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            double lo = 1e9, hi = -1e9;
            for (std::size_t i = b.begin; i < b.end; ++i)
                lo = std::min(lo, channel(pts[i], ch)), hi = std::max(hi, channel(pts[i], ch));
            const double wt[] = {0.30, 0.59, 0.11};
            double s = (hi - lo) * (hi - lo) * wt[ch];
            if (s > best) best = s, *axis = ch;
        }
        return best * static_cast<double>(b.end - b.begin);
    };
    std::vector<Box> boxes{{0, pts.size()}};
    while (boxes.size() < 255) {
        int pick = -1, axis = 0;
        double most = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int a;
            double s = boxes[i].end - boxes[i].begin > 1 ? spread(boxes[i], &a) : 0;
            if (s > most) most = s, pick = static_cast<int>(i), axis = a;
        }
        if (pick < 0) break;
        Box b = boxes[pick];
        std::size_t mid = b.begin + (b.end - b.begin) / 2;
        std::nth_element(pts.begin() + b.begin, pts.begin() + mid, pts.begin() + b.end,
                         [&](const Dac& p, const Dac& q) { return channel(p, axis) < channel(q, axis); });
        boxes[pick] = {b.begin, mid};
        boxes.push_back({mid, b.end});
    }
    std::vector<Dac> pal{{0, 0, 0}};
    for (const Box& b : boxes) {
        Dac sum{0, 0, 0};
        for (std::size_t i = b.begin; i < b.end; ++i)
            sum.r += pts[i].r, sum.g += pts[i].g, sum.b += pts[i].b;
        double n = static_cast<double>(b.end - b.begin);
        pal.push_back({sum.r / n, sum.g / n, sum.b / n});
    }
    while (pal.size() < 256) pal.push_back({0, 0, 0});

    for (int round = 0; round < 12; ++round) {
        std::vector<Dac> sum(256, Dac{0, 0, 0});
        std::vector<double> count(256, 0);
        for (const Dac& p : px) {
            int best = 0;
            double bd = 1e18;
            for (int i = 0; i < 256; ++i) {
                double d = dist2(p, pal[i]);
                if (d < bd) bd = d, best = i;
            }
            sum[best].r += p.r, sum[best].g += p.g, sum[best].b += p.b;
            count[best] += 1;
        }
        for (int i = 1; i < 256; ++i)
            if (count[i] > 0) pal[i] = {sum[i].r / count[i], sum[i].g / count[i], sum[i].b / count[i]};
    }
    for (Dac& d : pal)
        d = {std::round(std::clamp(d.r, 0.0, 63.0)), std::round(std::clamp(d.g, 0.0, 63.0)),
             std::round(std::clamp(d.b, 0.0, 63.0))};
    return pal;
}

// Each pixel becomes one of the two near palette colours whose mixture
// comes closest, chosen by a 4 x 4 ordered pattern in the mixture's ratio.
// Mixing far-apart colours is penalised, so edges stay clean and only the
// gentle gradients are dithered.
std::vector<std::uint8_t> map_pixels(const std::vector<Dac>& px, const std::vector<Dac>& pal) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    constexpr int kNear = 6;
    std::vector<std::uint8_t> out(px.size());
    for (std::size_t n = 0; n < px.size(); ++n) {
        const Dac& c = px[n];
        std::array<std::pair<double, int>, kNear> near;
        near.fill({1e18, 0});
        for (int i = 0; i < 256; ++i) {
            double d = dist2(c, pal[i]);
            if (d < near.back().first) {
                near.back() = {d, i};
                std::sort(near.begin(), near.end());
            }
        }
        int a = near[0].second, b = a;
        double ratio = 0, best = near[0].first;
        for (int i = 0; i < kNear; ++i)
            for (int j = i + 1; j < kNear; ++j) {
                const Dac& p = pal[near[i].second];
                const Dac& q = pal[near[j].second];
                Dac pq{q.r - p.r, q.g - p.g, q.b - p.b};
                double len2 = dist2(pq, {0, 0, 0});
                if (len2 == 0) continue;
                double t = std::clamp((0.30 * (c.r - p.r) * pq.r + 0.59 * (c.g - p.g) * pq.g +
                                       0.11 * (c.b - p.b) * pq.b) / len2, 0.0, 1.0);
                Dac m{p.r + pq.r * t, p.g + pq.g * t, p.b + pq.b * t};
                double err = dist2(c, m) + 0.08 * len2 * t * (1 - t);
                if (err < best) best = err, a = near[i].second, b = near[j].second, ratio = t;
            }
        int x = static_cast<int>(n % kW), y = static_cast<int>(n / kW);
        out[n] = static_cast<std::uint8_t>((bayer[y & 3][x & 3] + 0.5) / 16 < ratio ? b : a);
    }
    return out;
}

// ------------------------------------------------------------ drawing

std::vector<Rgb> paint() {
    Scene sc;
    sc.title = make_title("Stopix_Cam", 14, 292, 53, 0.2, kPen);
    sc.tagline = make_title("stop-motion animation", 14, 196, 186, 0.12, 0.07);
    for (int k = 0; k < kFrames; ++k) sc.figures.push_back(pose(k, 18 + 2.6 * k));

    std::vector<Rgb> img(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Rgb sum{0, 0, 0};
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i)
                    sum = sum + sample(sc, x + (i + 0.5) / kSub, y + (j + 0.5) / kSub);
            img[y * kW + x] = sum * (1.0 / (kSub * kSub));
        }
    const std::string version = "version 1.0";
    small_text(&img, version, kW - 10 - text_width(version), 60, rgb8(255, 222, 150),
               rgb8(20, 6, 24));
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_title OUT.pic [VIEW.ppm]\n");
        return 2;
    }
    std::vector<Rgb> img = paint();
    std::vector<Dac> px;
    px.reserve(img.size());
    for (const Rgb& c : img)
        px.push_back({clamp01(c.r) * 63, clamp01(c.g) * 63, clamp01(c.b) * 63});
    std::vector<Dac> pal = fit_palette(px);
    std::vector<std::uint8_t> index = map_pixels(px, pal);

    std::string file;
    for (const Dac& d : pal) {
        file += static_cast<char>(d.r);
        file += static_cast<char>(d.g);
        file += static_cast<char>(d.b);
    }
    file.append(index.begin(), index.end());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << file;
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_title: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3) {
        // What the display shows: each 6-bit DAC value widened to 8 bits.
        std::ofstream ppm(argv[2], std::ios::binary | std::ios::trunc);
        ppm << "P6\n" << kW << ' ' << kH << "\n255\n";
        for (std::uint8_t i : index)
            for (double v : {pal[i].r, pal[i].g, pal[i].b})
                ppm << static_cast<char>(static_cast<int>(v) * 255 / 63);
        ppm.close();
        if (!ppm) {
            std::fprintf(stderr, "make_title: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
