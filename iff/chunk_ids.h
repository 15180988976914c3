// Chunk and form identifiers as 32-bit numbers whose big-endian bytes are
// the four characters, the way they read once a header is swapped.
#pragma once
#include <cstdint>

constexpr uint32_t iff_id(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

constexpr uint32_t kIdForm = iff_id("FORM");
constexpr uint32_t kIdIlbm = iff_id("ILBM");
constexpr uint32_t kIdStpx = iff_id("STPX");
constexpr uint32_t kIdBmhd = iff_id("BMHD");
constexpr uint32_t kIdCmap = iff_id("CMAP");
constexpr uint32_t kIdBody = iff_id("BODY");
static_assert(kIdForm == 0x464F524D);

// Whence values of the file seek.
constexpr int kSeekSet = 0;
constexpr int kSeekCur = 1;
constexpr int kSeekEnd = 2;

// A plane row's length for a picture w pixels wide: whole 16-bit words.
constexpr uint16_t iff_bytes_per_row(uint16_t w) { return uint16_t(((uint32_t(w) + 15) / 16) * 2); }
