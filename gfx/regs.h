// The adapter registers the drawing code programs, and the values every
// routine leaves behind (map mask 0x0F, read map 0, mode 0), so that the
// next routine, and the pointer code at interrupt time, may count on them.
#pragma once
#include <cstdint>

#include "pc/pc.h"

// Ports.
constexpr uint16_t kSeqPort = 0x3C4;     // sequencer index; data at +1
constexpr uint16_t kGcPort = 0x3CE;      // graphics controller index; data at +1
constexpr uint16_t kStatusPort = 0x3DA;  // input status 1 (colour addressing)

// Register indices.
constexpr uint8_t kSeqMapMask = 2;
constexpr uint8_t kGcColourCompare = 2;
constexpr uint8_t kGcReadMap = 4;
constexpr uint8_t kGcMode = 5;
constexpr uint8_t kGcColourDontCare = 7;
constexpr uint8_t kGcBitMask = 8;
constexpr uint8_t kCrtcOverflow = 7;
constexpr uint8_t kCrtcMaxScanLine = 9;
constexpr uint8_t kCrtcLineCompare = 0x18;

// Register values.
constexpr uint8_t kMapMaskAll = 0x0F;    // rest value: all four planes written
constexpr uint8_t kReadMapRest = 0;
constexpr uint8_t kModeRest = 0;         // write mode 0, read mode 0
constexpr uint8_t kModeLatched = 1;      // write mode 1: each write stores the latches
constexpr uint8_t kModeCompareFill = 0x0A;  // read mode 1 with write mode 2 (flood fill)
constexpr uint8_t kModeCompareRead = 0x08;  // read mode 1 with write mode 0
constexpr uint8_t kFramePlaneMask = 0x07;   // a frame's colour planes 0-2

constexpr uint8_t kRetraceBit = 0x08;    // input status 1: vertical retrace active

// Where the BIOS keeps the CRTC's index port.
constexpr pc::FarPtr kBiosCrtcBase{0x0040, 0x0063};

// One 16-bit output per register: low byte the index, high byte the value.
inline void gfx_set_map_mask(uint8_t planes) { pc::outpw(kSeqPort, uint16_t(planes << 8 | kSeqMapMask)); }
inline void gfx_set_read_map(uint8_t plane) { pc::outpw(kGcPort, uint16_t(plane << 8 | kGcReadMap)); }
inline void gfx_set_gc_mode(uint8_t mode) { pc::outpw(kGcPort, uint16_t(mode << 8 | kGcMode)); }
inline void gfx_write_gc(uint8_t index, uint8_t value) { pc::outpw(kGcPort, uint16_t(value << 8 | index)); }
uint8_t gfx_read_gc(uint8_t index);

// The CRTC index port as the BIOS recorded it (0x3D4 on a colour adapter).
uint16_t gfx_crtc_base();
uint8_t gfx_read_crtc(uint16_t base, uint8_t index);
void gfx_write_crtc(uint16_t base, uint8_t index, uint8_t value);

// Bit p of the colour goes into plane p.
constexpr uint8_t gfx_plane_bit(uint8_t colour, int plane) { return uint8_t((colour >> plane) & 1); }
