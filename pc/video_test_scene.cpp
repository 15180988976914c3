// The test scene: a clay figure on a table in front of a wall with a
// picture on it, walking to and fro a step each second and waving. What it
// shows depends only on the whole second of machine time, so headless runs
// grab the same pictures every time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pc/video_source.h"

namespace pc {

namespace {

// Drawn at twice the picture's size and averaged down, for smooth edges.
constexpr int kScale = 2;
constexpr int kW = LumaFrame::kWidth * kScale, kH = LumaFrame::kHeight * kScale;

class Canvas {
public:
    Canvas() : pixels_(size_t(kW) * kH, 0) {}
    const uint8_t* data() const { return pixels_.data(); }

    // Every pixel whose centre (in picture coordinates) is inside.
    template <typename Inside>
    void paint(int x0, int y0, int x1, int y1, uint8_t luma, Inside inside) {
        for (int py = std::max(0, y0 * kScale); py < std::min(kH, y1 * kScale); ++py)
            for (int px = std::max(0, x0 * kScale); px < std::min(kW, x1 * kScale); ++px) {
                double x = (px + 0.5) / kScale, y = (py + 0.5) / kScale;
                if (inside(x, y)) pixels_[size_t(py) * kW + size_t(px)] = luma;
            }
    }
    void rect(double x0, double y0, double x1, double y1, uint8_t luma) {
        paint(int(x0), int(y0), int(x1) + 1, int(y1) + 1, luma,
              [&](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
    }
    void ellipse(double cx, double cy, double rx, double ry, uint8_t luma) {
        paint(int(cx - rx), int(cy - ry), int(cx + rx) + 2, int(cy + ry) + 2, luma, [&](double x, double y) {
            double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0;
        });
    }
    // A stroke of width w from (ax, ay) to (bx, by) with round ends.
    void stroke(double ax, double ay, double bx, double by, double w, uint8_t luma) {
        double r = w / 2;
        paint(int(std::min(ax, bx) - r), int(std::min(ay, by) - r), int(std::max(ax, bx) + r) + 2,
              int(std::max(ay, by) + r) + 2, luma, [&](double x, double y) {
                  double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
                  double t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0;
                  t = t < 0 ? 0 : t > 1 ? 1 : t;
                  double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
                  return dx * dx + dy * dy <= r * r;
              });
    }
    void triangle(double ax, double ay, double bx, double by, double cx, double cy, uint8_t luma) {
        auto side = [](double px, double py, double qx, double qy, double x, double y) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        paint(int(std::min({ax, bx, cx})), int(std::min({ay, by, cy})), int(std::max({ax, bx, cx})) + 2,
              int(std::max({ay, by, cy})) + 2, luma, [&](double x, double y) {
                  double d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y),
                         d3 = side(cx, cy, ax, ay, x, y);
                  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
              });
    }
    // The table top: light wood with a slow grain.
    void wood(int y0, int y1) {
        for (int py = y0 * kScale; py < y1 * kScale; ++py)
            for (int px = 0; px < kW; ++px) {
                double x = (px + 0.5) / kScale, y = (py + 0.5) / kScale;
                double grain = std::sin(y * 1.9 + std::sin(x * 0.045) * 2.2);
                pixels_[size_t(py) * kW + size_t(px)] = uint8_t(158 + 10 * grain);
            }
    }
    // The wall: lighter towards the top.
    void wall(int y1) {
        for (int py = 0; py < y1 * kScale; ++py)
            for (int px = 0; px < kW; ++px) pixels_[size_t(py) * kW + size_t(px)] = uint8_t(205 - py / 8);
    }

private:
    std::vector<uint8_t> pixels_;
};

void draw_room(Canvas& c) {
    c.wall(131);
    // A framed picture of a hill under the sun.
    c.rect(34, 16, 98, 68, 60);
    c.rect(38, 20, 94, 64, 222);
    c.ellipse(78, 33, 6, 6, 250);
    c.triangle(38, 64, 62, 34, 86, 64, 120);
    c.triangle(60, 64, 76, 46, 94, 64, 150);
    c.rect(0, 131, 320, 133, 112);   // the table's back edge
    c.wood(133, 178);
    c.rect(0, 178, 320, 188, 92);    // its front edge
    c.rect(0, 188, 320, 200, 40);    // the floor in the dark
    // A wooden block at the right.
    c.ellipse(262, 150, 22, 4, 120);
    c.rect(238, 118, 270, 148, 108);
    c.triangle(238, 118, 246, 110, 278, 110, 228);
    c.triangle(238, 118, 270, 118, 278, 110, 228);
    c.triangle(270, 118, 278, 110, 278, 140, 78);
    c.triangle(270, 118, 270, 148, 278, 140, 78);
}

void draw_figure(Canvas& c, uint64_t second) {
    // To and fro between x 70 and 210, five pixels a second.
    int phase = int(second % 56);
    int step = phase < 28 ? phase : 56 - phase;
    double dir = phase < 28 ? 1 : -1;
    double x = 70 + 5 * step;
    bool stride = second % 2;
    static const double kArm[4] = {-0.9, -0.3, 0.4, -0.3};
    double arm = kArm[second % 4];

    c.ellipse(x + 5, 151, 20, 4, 118);  // shadow
    c.ellipse(x - 6 + (stride ? 3 : -2) * dir, 148, 7, 3.5, 30);
    c.ellipse(x + 6 + (stride ? -2 : 3) * dir, 148, 7, 3.5, 30);
    c.stroke(x - 10 * dir, 116, x - 14 * dir, 134, 4.5, 48);  // the arm that hangs
    c.ellipse(x, 128, 13, 18, 56);                             // body
    c.ellipse(x + 2 * dir, 124, 5, 7, 72);                     // belly
    double sx = x + 10 * dir, sy = 116;
    c.stroke(sx, sy, sx + 17 * dir * std::cos(arm), sy + 17 * std::sin(arm), 4.5, 48);  // the waving arm
    c.ellipse(x, 100, 11, 11, 78);                             // head
    c.ellipse(x + 9 * dir, 103, 3.5, 2.5, 64);                 // nose
    if (second % 7 == 6) {                                     // a blink
        c.rect(x - 7 + 2 * dir, 97.5, x - 2 + 2 * dir, 98.5, 20);
        c.rect(x + 1 + 2 * dir, 97.5, x + 6 + 2 * dir, 98.5, 20);
    } else {
        c.ellipse(x - 4 + 2 * dir, 97, 3, 3.2, 238);
        c.ellipse(x + 4 + 2 * dir, 97, 3, 3.2, 238);
        c.ellipse(x - 4 + 3 * dir, 97.5, 1.4, 1.6, 15);
        c.ellipse(x + 4 + 3 * dir, 97.5, 1.4, 1.6, 15);
    }
}

class TestScene : public VideoSource {
public:
    bool signal() override { return true; }
    bool picture(uint64_t t_us, bool, LumaFrame& out) override {
        uint64_t second = t_us / 1000000;
        if (!drawn_ || second != second_) {
            Canvas c;
            draw_room(c);
            draw_figure(c, second);
            scale_luma(c.data(), kW, kH, kW, frame_);
            second_ = second;
            drawn_ = true;
        }
        out = frame_;
        return true;
    }

private:
    bool drawn_ = false;
    uint64_t second_ = 0;
    LumaFrame frame_;
};

}  // namespace

std::unique_ptr<VideoSource> make_test_scene() { return std::make_unique<TestScene>(); }

}  // namespace pc
