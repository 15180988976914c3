// Display memory handed out as off-screen surfaces: each of the eight
// pages gives bytes from its start upward, and takes them back only in the
// reverse order (there is no record of single blocks).
#pragma once
#include <cstdint>

#include "pc/types.h"

// Resets the free counts: page 0 none (the split panel and the requesters'
// saved areas live there), page 1 all but its first 256 bytes, pages 2-7 whole.
void vmem_init();
// A width x height surface, each row padded to whole 16-bit words; null
// when no page has room.
pc::FarPtr vmem_alloc(uint16_t width, uint16_t height);
void vmem_free(pc::FarPtr address, uint16_t width, uint16_t height);
// Copies count bytes of display memory, all four planes at once.
void vmem_copy_latched(pc::FarPtr source, pc::FarPtr dest, uint16_t count);

// The free bytes left in a page.
uint16_t vmem_free_bytes(int page);
