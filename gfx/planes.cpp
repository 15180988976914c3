#include "gfx/planes.h"

#include "gfx/regs.h"

namespace {

void fill_words(pc::FarPtr address, uint32_t count, uint8_t flags, uint8_t planeMask, uint32_t value) {
    if (flags & kCountIsProduct) count = (count >> 16) * (count & 0xFFFF);
    gfx_set_map_mask(planeMask);
    uint32_t n = count / 4;
    // Every byte of the word is the same: one string store while it fits the segment.
    if (4 * n <= 0xFFFF)
        pc::fmemset(address, uint8_t(value), uint16_t(4 * n));
    else
        for (uint32_t i = 0; i < n; ++i) pc::pokel(address + uint16_t(4 * i), value);
    gfx_set_map_mask(kMapMaskAll);
}

}  // namespace

void gfx_clear_planes(pc::FarPtr address, uint32_t count, uint8_t flags, uint8_t planeMask) {
    fill_words(address, count, flags, planeMask, 0);
}

void gfx_set_planes(pc::FarPtr address, uint32_t count, uint8_t flags, uint8_t planeMask) {
    fill_words(address, count, flags, planeMask, 0xFFFFFFFFu);
}

void gfx_fill_bitmap(const BitMap* bitmap, int16_t width, int16_t height, uint8_t colour) {
    pc::FarPtr surface = bitmap->planes[0];
    // Give the first byte its colour plane by plane; the latches then carry
    // it along the whole surface, four planes per byte access.
    uint8_t written = 0;
    for (int p = 0; p < bitmap->depth; ++p) {
        gfx_set_map_mask(uint8_t(1 << p));
        pc::pokeb(surface, gfx_plane_bit(colour, p) ? 0xFF : 0x00);
        written = uint8_t(written | 1 << p);
    }
    gfx_set_gc_mode(kModeLatched);
    gfx_set_map_mask(written);
    uint16_t n = uint16_t(uint16_t(height) * ((uint16_t(width + 15) >> 3) & ~1u));
    // Byte k read (the latches), byte k + 1 written, up the whole surface.
    if (n > 1) pc::movedata(surface, surface + 1, uint16_t(n - 1));
    gfx_set_gc_mode(kModeRest);
    gfx_set_map_mask(kMapMaskAll);
}

void gfx_mark_ink(pc::FarPtr from, pc::FarPtr to, uint16_t count, uint8_t plane) {
    // Read mode 1 compares each pixel's planes 0-2 with colour 0 and gives
    // one bit a pixel: the colour-0 pixels of eight at one read.
    uint8_t savedCompare = gfx_read_gc(kGcColourCompare);
    uint8_t savedDontCare = gfx_read_gc(kGcColourDontCare);
    gfx_write_gc(kGcColourCompare, 0);
    gfx_write_gc(kGcColourDontCare, kFramePlaneMask);
    gfx_set_gc_mode(kModeCompareRead);
    gfx_set_map_mask(uint8_t(1 << plane));
    for (uint16_t i = 0; i < count; ++i) pc::pokeb(to + i, uint8_t(~pc::peekb(from + i)));
    gfx_set_gc_mode(kModeRest);
    gfx_set_map_mask(kMapMaskAll);
    gfx_write_gc(kGcColourCompare, savedCompare);
    gfx_write_gc(kGcColourDontCare, savedDontCare);
}
