// Moving pixels in bulk: rectangles between surfaces at any alignment,
// whole planes between display memory and plane buffers, the colour-0 mask
// that lets a stored frame show the movie's background, and the keyed
// composite of one picture over another.
//
// Plane buffers (ordinary memory, or the expanded-memory page frame) have
// the layout of a display plane: 40 bytes a row, bit 7 the leftmost pixel.
// Plane transfers move whole 40-byte rows as 32-bit words: a byte count n
// moves (n / 40) x 40 bytes.
#pragma once
#include <cstdint>

#include "gfx/bitmap.h"
#include "pc/types.h"

constexpr uint8_t kMintermCopy = 0xC0;
constexpr uint8_t kMintermInvert = 0x30;
constexpr uint8_t kBlitAllPlanes = 0xFF;
constexpr uint8_t kBlitPlaneZero = 0xF1;

// Copies (kMintermCopy) or inverts (kMintermInvert) a width x height
// rectangle; any other minterm does nothing. Both surfaces use the source's
// bytesPerRow as pitch. Returns the number of planes processed: planes
// 0 .. k - 1, k being the number of planeMask bits set below the source's depth.
int gfx_blit(const BitMap* source, int16_t sx, int16_t sy, const BitMap* dest, int16_t dx, int16_t dy,
             int16_t width, int16_t height, uint8_t minterm, uint8_t planeMask);

// One plane, read and written as the display sees that plane.
void gfx_copy_plane(const uint8_t* from, pc::FarPtr to, uint16_t n, uint8_t plane);
void gfx_copy_plane(pc::FarPtr from, uint8_t* to, uint16_t n, uint8_t plane);
void gfx_copy_plane(pc::FarPtr from, pc::FarPtr to, uint16_t n, uint8_t plane);

// buffer <- display plane; mask <- mask and not display plane. With the mask
// first set to all ones, after every stored plane it marks the colour-0 pixels.
void gfx_store_plane(pc::FarPtr display, uint8_t* buffer, uint8_t* mask, uint16_t n, uint8_t plane);

// display plane <- (buffer and not mask) or (mask and background plane),
// the background plane lying at background + 8000 x plane.
void gfx_show_plane_keyed(const uint8_t* buffer, pc::FarPtr display, const uint8_t* mask, uint16_t n,
                          uint8_t plane, const uint8_t* background);

// out <- front, except where front has the key colour, where out <- back,
// over planes 0 .. planes - 1 of (width / 8 x rows) / 40 whole rows.
// scratch (that many bytes) is overwritten with the mask of key pixels.
void gfx_key_composite(pc::FarPtr back, pc::FarPtr front, pc::FarPtr out, uint8_t key, int16_t planes,
                       int16_t width, int16_t rows, uint8_t* scratch);
