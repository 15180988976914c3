// The 8 x 8 graphics font of the adapter ROM: 256 glyphs in code page 437
// order, 8 bytes each, one byte per row from the top, bit 7 = leftmost
// pixel. Made at build time from assets/font/cp437_8x8.txt.
#pragma once

namespace pc {
extern const unsigned char kFont8x8[2048];
}
