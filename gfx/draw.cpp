#include "gfx/draw.h"

#include <utility>

#include "gfx/regs.h"

namespace {

constexpr int kFontVector = 0x43;

// Byte of column x in row y. Shifts rather than division, so a column left
// of the surface still names the byte that holds it.
pc::FarPtr byte_at(const BitMap* bitmap, int x, int y) {
    return bitmap->planes[0] + uint16_t(y * kRowPitch + (x >> 3));
}

// Read-modify-write of one plane: the bits of mask take bit p of the colour.
void merge_plane_byte(pc::FarPtr at, int p, uint8_t mask, uint8_t colour) {
    gfx_set_read_map(uint8_t(p));
    uint8_t b = pc::peekb(at);
    b = gfx_plane_bit(colour, p) ? uint8_t(b | mask) : uint8_t(b & ~mask);
    gfx_set_map_mask(uint8_t(1 << p));
    pc::pokeb(at, b);
}

void rest_registers() {
    gfx_set_read_map(kReadMapRest);
    gfx_set_map_mask(kMapMaskAll);
}

// One row of a filled ellipse, clipped to the screen's columns.
void plot_span(const BitMap* bitmap, int left, int right, int y, uint8_t colour) {
    for (int x = left; x <= right; ++x) gfx_plot(bitmap, int16_t(x), int16_t(y), colour);
}

void ellipse_points(const BitMap* bitmap, int cx, int cy, int x, int y, uint8_t colour, int filled) {
    if (filled) {
        int right = cx + x < kScreenWidth - 1 ? cx + x : kScreenWidth - 1;
        int left = cx - x > 0 ? cx - x : 0;
        if (cy + y < kScreenHeight) plot_span(bitmap, left, right, cy + y, colour);
        if (cy - y >= 0) plot_span(bitmap, left, right, cy - y, colour);
        return;
    }
    auto pair = [&](int row) {
        if (cx + x < kScreenWidth) gfx_plot(bitmap, int16_t(cx + x), int16_t(row), colour);
        if (cx - x >= 0) gfx_plot(bitmap, int16_t(cx - x), int16_t(row), colour);
    };
    if (cy + y < kScreenHeight) pair(cy + y);
    if (cy - y >= 0) pair(cy - y);
}

}  // namespace

void gfx_plot(const BitMap* bitmap, int16_t x, int16_t y, uint8_t colour) {
    // Brush strokes at the picture's edge reach a little beyond it.
    if (x < 0 || x > kScreenWidth - 1 || y < 0 || y > kScreenHeight - 1) return;
    pc::FarPtr at = byte_at(bitmap, x, y);
    uint8_t bit = uint8_t(0x80 >> (x & 7));
    for (int p = 0; p < bitmap->depth; ++p) merge_plane_byte(at, p, bit, colour);
    rest_registers();
}

void gfx_line(const BitMap* bitmap, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) {
    int ax = x0, ay = y0, bx = x1, by = y1;
    int dx = bx > ax ? bx - ax : ax - bx;
    int dy = by > ay ? by - ay : ay - by;
    // Walk the major axis one pixel at a time; a zero error term keeps the
    // minor coordinate where it is.
    bool steep = dy > dx;
    if (steep) {
        std::swap(ax, ay);
        std::swap(bx, by);
        std::swap(dx, dy);
    }
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    int step = by > ay ? 1 : -1;
    int d = 2 * dy - dx;
    auto plot = [&](int major, int minor) {
        if (steep)
            gfx_plot(bitmap, int16_t(minor), int16_t(major), colour);
        else
            gfx_plot(bitmap, int16_t(major), int16_t(minor), colour);
    };
    int minor = ay;
    plot(ax, minor);
    for (int major = ax + 1; major <= bx; ++major) {
        if (d > 0) {
            minor += step;
            d += 2 * (dy - dx);
        } else {
            d += 2 * dy;
        }
        plot(major, minor);
    }
}

void gfx_fill_rect(const BitMap* bitmap, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) {
    int x = x0;
    while (x <= x1) {
        if ((x & 7) == 0 && x + 8 <= x1) {
            for (int p = 0; p < bitmap->depth; ++p) {
                gfx_set_map_mask(uint8_t(1 << p));
                uint8_t v = gfx_plane_bit(colour, p) ? 0xFF : 0x00;
                for (int y = y0; y <= y1; ++y) pc::pokeb(byte_at(bitmap, x, y), v);
            }
            x += 8;
        } else {
            uint8_t bit = uint8_t(0x80 >> (x & 7));
            for (int p = 0; p < bitmap->depth; ++p)
                for (int y = y0; y <= y1; ++y) merge_plane_byte(byte_at(bitmap, x, y), p, bit, colour);
            x += 1;
        }
        gfx_set_map_mask(kMapMaskAll);
    }
    gfx_set_read_map(kReadMapRest);
}

void gfx_ellipse(const BitMap* bitmap, int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint8_t colour,
                 int filled) {
    // Midpoint ellipse; each halving is an arithmetic shift.
    int32_t a2 = int32_t(rx) * rx, b2 = int32_t(ry) * ry;
    int32_t x = 0, y = ry;
    int32_t px = 0, py = 2 * a2 * ry;
    int32_t d = b2 - a2 * ry + (a2 >> 2);
    while (px < py) {
        ellipse_points(bitmap, cx, cy, x, y, colour, filled);
        if (d > 0) {
            y -= 1;
            py -= 2 * a2;
            d -= py;
        }
        x += 1;
        px += 2 * b2;
        d += b2 + px;
    }
    d += ((3 * (a2 - b2) >> 1) - (px + py)) >> 1;
    while (y >= 0) {
        ellipse_points(bitmap, cx, cy, x, y, colour, filled);
        if (d < 0) {
            x += 1;
            px += 2 * b2;
            d += px;
        }
        y -= 1;
        py -= 2 * a2;
        d += a2 - py;
    }
}

void gfx_glyph(const BitMap* bitmap, int16_t x, int16_t y, uint8_t code, uint8_t colour) {
    pc::FarPtr glyph = pc::dos_getvect(kFontVector) + uint16_t(8 * code);
    int shift = x & 7;
    for (int r = 0; r < 8; ++r) {
        uint8_t bits = pc::peekb(glyph + uint16_t(r));
        pc::FarPtr at = byte_at(bitmap, x, y + r);
        // Off a byte boundary the glyph row spans two bytes: its leftmost
        // 8 - shift pixels in the first, the rest in the next.
        uint8_t left = uint8_t(bits >> shift);
        uint8_t right = uint8_t(bits << (8 - shift));
        for (int p = 0; p < bitmap->depth; ++p) {
            merge_plane_byte(at, p, left, colour);
            if (shift) merge_plane_byte(at + 1, p, right, colour);
        }
    }
    rest_registers();
}

void gfx_text(const BitMap* bitmap, int16_t x, int16_t y, const char* text, uint8_t colour) {
    for (; *text; ++text, x = int16_t(x + 8)) gfx_glyph(bitmap, x, y, uint8_t(*text), colour);
}
