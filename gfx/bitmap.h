// A drawing surface in display memory. All planes of a surface share one
// address and are told apart by the map mask and read map, so only the
// first plane pointer is ever filled in; the other seven keep the record
// the size the windowing layer and the picture header expect.
#pragma once
#include <cstdint>

#include "pc/types.h"

struct BitMap {
    uint16_t bytesPerRow;
    uint16_t rows;
    uint8_t flags;   // 0; not used
    uint8_t depth;   // planes in use (3 for frames and most windows, up to 4)
    uint16_t pad;    // 0
    pc::FarPtr planes[8];
};
static_assert(sizeof(BitMap) == 40);

// Display geometry shared by every drawing routine.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr uint16_t kRowPitch = 40;          // bytes per plane row, whatever bytesPerRow says
constexpr uint16_t kPlaneBytes = 8000;      // one full-screen plane
// A frame: its three planes one after another; its store adds the
// colour-0 mask, one plane more.
constexpr uint32_t kFrameBytes = 3 * uint32_t(kPlaneBytes);     // 24000
constexpr uint16_t kMaskBytes = kPlaneBytes;                     // 8000
constexpr uint32_t kFrameStoreBytes = kFrameBytes + kMaskBytes;  // 32000
constexpr uint16_t kPageBytes = 0x2000;     // one display page, per plane
constexpr int kPageCount = 8;
constexpr uint16_t kDisplaySeg = 0xA000;

// Page n starts at segment 0xA000 + 0x200 * n.
constexpr pc::FarPtr gfx_page_address(int page) { return pc::FarPtr{uint16_t(kDisplaySeg + 0x200 * page), 0}; }
// The page an address lies in: segment 0xA000 is page 0, 0xA200 page 1.
constexpr int gfx_page_of(pc::FarPtr p) { return uint16_t(p.seg + 0x6000) >> 9; }
