// Whole-area plane clears, sets and fills of display memory.
#pragma once
#include <cstdint>

#include "gfx/bitmap.h"
#include "pc/types.h"

// With bit 1 of flags, count holds two 16-bit factors (high half x low half).
constexpr uint8_t kCountIsProduct = 0x02;

// Clears (or sets) the planes of planeMask over count bytes from address,
// in 32-bit words; the last count mod 4 bytes are left as they are.
void gfx_clear_planes(pc::FarPtr address, uint32_t count, uint8_t flags, uint8_t planeMask);
void gfx_set_planes(pc::FarPtr address, uint32_t count, uint8_t flags, uint8_t planeMask);

// Fills width x height of a surface (rows padded to whole words, as the
// surface was allocated) with one colour, in the planes below its depth.
void gfx_fill_bitmap(const BitMap* bitmap, int16_t width, int16_t height, uint8_t colour);

// Plane `plane` of count bytes at `to` gets a 1 where the pixel at `from`
// has ink (any colour but 0 in planes 0-2) and a 0 where it has none.
void gfx_mark_ink(pc::FarPtr from, pc::FarPtr to, uint16_t count, uint8_t plane);
