#include "gfx/vmem.h"

#include "gfx/bitmap.h"
#include "gfx/regs.h"

namespace {

// Free bytes per page, as at start-up.
uint16_t g_free[kPageCount] = {0, 0x1F00, kPageBytes, kPageBytes, kPageBytes, kPageBytes, kPageBytes, kPageBytes};

uint16_t block_size(uint16_t width, uint16_t height) {
    return uint16_t(((uint16_t(width + 15) >> 3) & ~1u) * height);
}

}  // namespace

void vmem_init() {
    g_free[0] = 0;
    g_free[1] = 0x1F00;
    for (int page = 2; page < kPageCount; ++page) g_free[page] = kPageBytes;
}

pc::FarPtr vmem_alloc(uint16_t width, uint16_t height) {
    uint16_t size = block_size(width, height);
    for (int page = 0; page < kPageCount; ++page) {
        if (g_free[page] >= size) {
            pc::FarPtr p = gfx_page_address(page);
            p.off = uint16_t(kPageBytes - g_free[page]);
            g_free[page] = uint16_t(g_free[page] - size);
            return p;
        }
    }
    return pc::FarPtr{};
}

void vmem_free(pc::FarPtr address, uint16_t width, uint16_t height) {
    int page = gfx_page_of(address);
    // An address outside display memory names no page; there is nothing to give back.
    if (page >= kPageCount) return;
    g_free[page] = uint16_t(g_free[page] + block_size(width, height));
}

void vmem_copy_latched(pc::FarPtr source, pc::FarPtr dest, uint16_t count) {
    gfx_set_gc_mode(kModeLatched);
    gfx_set_map_mask(kMapMaskAll);
    // Each byte read loads the four latches, each byte written stores them.
    pc::movedata(source, dest, count);
    gfx_set_gc_mode(kModeRest);
}

uint16_t vmem_free_bytes(int page) { return g_free[page]; }
