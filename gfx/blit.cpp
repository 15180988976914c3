#include "gfx/blit.h"

#include "gfx/regs.h"

#include <algorithm>
#include <type_traits>

namespace {

// 32-bit words, first byte lowest, from either side of a plane transfer.
uint32_t word_at(pc::FarPtr p, uint16_t i) {
    pc::FarPtr at = p + i;
    return uint32_t(pc::peekb(at)) | uint32_t(pc::peekb(at + 1)) << 8 | uint32_t(pc::peekb(at + 2)) << 16 |
           uint32_t(pc::peekb(at + 3)) << 24;
}
uint32_t word_at(const uint8_t* p, uint16_t i) {
    p += i;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void put_word(pc::FarPtr p, uint16_t i, uint32_t v) { pc::pokel(p + i, v); }
void put_word(uint8_t* p, uint16_t i, uint32_t v) {
    p += i;
    for (int b = 0; b < 4; ++b) p[b] = uint8_t(v >> (8 * b));
}

uint16_t whole_rows(uint16_t n) { return uint16_t(n / kRowPitch * kRowPitch); }

template <typename From, typename To>
void copy_plane(From from, To to, uint16_t n, uint8_t plane) {
    gfx_set_read_map(plane);
    gfx_set_map_mask(uint8_t(1 << plane));
    uint16_t bytes = whole_rows(n);
    // The same bytes in the same order, as one string move.
    if constexpr (std::is_same_v<From, const uint8_t*> && std::is_same_v<To, pc::FarPtr>)
        pc::fmemcpy(to, from, bytes);
    else if constexpr (std::is_same_v<From, pc::FarPtr> && std::is_same_v<To, uint8_t*>)
        pc::fmemread(to, from, bytes);
    else
        for (uint16_t i = 0; i < bytes; i = uint16_t(i + 4)) put_word(to, i, word_at(from, i));
    gfx_set_read_map(kReadMapRest);
    gfx_set_map_mask(kMapMaskAll);
}

// destination = (mask and new) or (not mask and old)
uint8_t merge(uint8_t mask, uint8_t fresh, uint8_t old) { return uint8_t((mask & fresh) | (~mask & old)); }

struct BlitRow {
    pc::FarPtr src, dst;  // the bytes holding the first source and destination pixel
    int bytes;            // destination bytes the row touches
    int shift;            // (dx mod 8) - (sx mod 8)
    uint8_t first_mask, last_mask;
    bool invert;
};

// Destination byte k of a row from the source bytes around it.
uint8_t shifted(const BlitRow& r, uint8_t hi, uint8_t lo) {
    int s = r.shift >= 0 ? r.shift : r.shift + 8;
    uint8_t v = uint8_t((uint16_t(hi << 8 | lo)) >> s);
    return r.invert ? uint8_t(~v) : v;
}

void put_row_byte(const BlitRow& r, int k, uint8_t v) {
    pc::FarPtr at = r.dst + uint16_t(k);
    if (k == 0)
        v = merge(r.first_mask, v, pc::peekb(at));
    else if (k == r.bytes - 1)
        v = merge(r.last_mask, v, pc::peekb(at));
    pc::pokeb(at, v);
}

void blit_row(const BlitRow& r) {
    if (r.shift >= 0) {
        // Right to left: byte k is made of source bytes k - 1 and k.
        uint8_t lo = pc::peekb(r.src + uint16_t(r.bytes - 1));
        for (int k = r.bytes - 1; k >= 0; --k) {
            uint8_t hi = pc::peekb(r.src + uint16_t(k - 1));
            put_row_byte(r, k, shifted(r, hi, lo));
            lo = hi;
        }
    } else {
        // Left to right: byte k is made of source bytes k and k + 1.
        uint8_t hi = pc::peekb(r.src);
        for (int k = 0; k < r.bytes; ++k) {
            uint8_t lo = pc::peekb(r.src + uint16_t(k + 1));
            put_row_byte(r, k, shifted(r, hi, lo));
            hi = lo;
        }
    }
}

}  // namespace

int gfx_blit(const BitMap* source, int16_t sx, int16_t sy, const BitMap* dest, int16_t dx, int16_t dy,
             int16_t width, int16_t height, uint8_t minterm, uint8_t planeMask) {
    if (minterm != kMintermCopy && minterm != kMintermInvert) return 0;

    uint16_t pitch = source->bytesPerRow;
    pc::FarPtr src = source->planes[0] + uint16_t(sy * pitch + (sx >> 3));
    pc::FarPtr dst = dest->planes[0] + uint16_t(dy * pitch + (dx >> 3));

    BlitRow row{};
    int last = dx + width - 1;
    // A rectangle with no width touches no byte.
    row.bytes = width > 0 ? (last >> 3) - (dx >> 3) + 1 : 0;
    row.first_mask = uint8_t(0xFF >> (dx & 7));
    row.last_mask = uint8_t(0x7F80 >> (last & 7));
    if (row.bytes == 1) row.first_mask &= row.last_mask;
    row.shift = (dx & 7) - (sx & 7);
    row.invert = minterm == kMintermInvert;

    // Within one surface, a rectangle moving down is copied bottom-up so
    // that no source row is overwritten before it is read.
    bool bottom_up = source == dest && sy < dy;

    int k = 0;
    for (int n = source->depth - 1; n >= 0; --n) {
        if (!(planeMask & (1 << n))) continue;
        gfx_set_read_map(uint8_t(k));
        gfx_set_map_mask(uint8_t(1 << k));
        for (int i = 0; i < height; ++i) {
            int y = bottom_up ? height - 1 - i : i;
            row.src = src + uint16_t(y * pitch);
            row.dst = dst + uint16_t(y * pitch);
            blit_row(row);
        }
        ++k;
    }
    gfx_set_read_map(kReadMapRest);
    gfx_set_map_mask(kMapMaskAll);
    return k;
}

void gfx_copy_plane(const uint8_t* from, pc::FarPtr to, uint16_t n, uint8_t plane) { copy_plane(from, to, n, plane); }
void gfx_copy_plane(pc::FarPtr from, uint8_t* to, uint16_t n, uint8_t plane) { copy_plane(from, to, n, plane); }
void gfx_copy_plane(pc::FarPtr from, pc::FarPtr to, uint16_t n, uint8_t plane) { copy_plane(from, to, n, plane); }

void gfx_store_plane(pc::FarPtr display, uint8_t* buffer, uint8_t* mask, uint16_t n, uint8_t plane) {
    gfx_set_read_map(plane);
    uint16_t bytes = whole_rows(n);
    // The plane in one string move, then the mask cleared where it has ink.
    pc::fmemread(buffer, display, bytes);
    for (uint16_t i = 0; i < bytes; ++i) mask[i] = uint8_t(mask[i] & ~buffer[i]);
    gfx_set_read_map(kReadMapRest);
}

void gfx_show_plane_keyed(const uint8_t* buffer, pc::FarPtr display, const uint8_t* mask, uint16_t n,
                          uint8_t plane, const uint8_t* background) {
    const uint8_t* back = background + kPlaneBytes * plane;
    gfx_set_map_mask(uint8_t(1 << plane));
    uint16_t bytes = whole_rows(n);
    // Composed a run at a time in ordinary memory, then written in one move.
    uint8_t run[1024];
    for (uint16_t from = 0; from < bytes; from = uint16_t(from + sizeof run)) {
        uint16_t len = uint16_t(std::min<uint32_t>(sizeof run, uint32_t(bytes - from)));
        for (uint16_t i = 0; i < len; i = uint16_t(i + 4)) {
            uint16_t k = uint16_t(from + i);
            uint32_t m = word_at(mask, k);
            put_word(run, i, (word_at(buffer, k) & ~m) | (m & word_at(back, k)));
        }
        pc::fmemcpy(display + from, run, len);
    }
    gfx_set_map_mask(kMapMaskAll);
}

void gfx_key_composite(pc::FarPtr back, pc::FarPtr front, pc::FarPtr out, uint8_t key, int16_t planes,
                       int16_t width, int16_t rows, uint8_t* scratch) {
    uint16_t bytes = uint16_t((width / 8) * rows / kRowPitch * kRowPitch);
    // The key's own bit, taken as it is or complemented, in every plane.
    auto keyed = [&](uint32_t w, int p) { return gfx_plane_bit(key, p) ? w : ~w; };

    gfx_set_read_map(0);
    for (uint16_t i = 0; i < bytes; i = uint16_t(i + 4)) put_word(scratch, i, keyed(word_at(front, i), 0));
    for (int p = 1; p < planes; ++p) {
        gfx_set_read_map(uint8_t(p));
        for (uint16_t i = 0; i < bytes; i = uint16_t(i + 4))
            put_word(scratch, i, word_at(scratch, i) & keyed(word_at(front, i), p));
    }
    // scratch now marks the front pixels of the key colour.
    for (int p = 0; p < planes; ++p) {
        gfx_set_map_mask(uint8_t(1 << p));
        gfx_set_read_map(uint8_t(p));
        for (uint16_t i = 0; i < bytes; i = uint16_t(i + 4)) {
            uint32_t s = word_at(scratch, i);
            put_word(out, i, (word_at(front, i) & ~s) | (s & word_at(back, i)));
        }
    }
    gfx_set_map_mask(kMapMaskAll);
    gfx_set_read_map(kReadMapRest);
}
