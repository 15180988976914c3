// The per-frame store: a frame's three planes and its colour-0 mask, kept
// in an expanded-memory page pair or in an ordinary-memory buffer, and the
// operations that move the frame between the store and a display page.
// The operations are chosen once, when the store is made, so callers never
// ask where a frame lives.
#pragma once
#include <cstdint>

#include "gfx/bitmap.h"

// A frame's mask lies after plane 2 in the second page of its pair.
constexpr uint16_t kMaskInPair = kPlaneBytes;
// The ordinary memory that must stay free beside the frames.
constexpr uint32_t kStorageReserve = 10000;

struct StorageMethod {
    uint8_t* buffer;  // planes (24000 bytes) then mask (8000); null in expanded memory
    // Display page -> store, the mask recomputed; returns the planes' size.
    uint32_t (*store)(const BitMap* bitmap, uint8_t** data, uint32_t size, uintptr_t* mask, int16_t page);
    // Store -> display page over the movie's background, the mask into plane 3.
    void (*show)(const BitMap* bitmap, uint8_t** data, uintptr_t* mask, int16_t page);
    // count bytes of the store from address set to value. In expanded
    // memory the address is 0 (the planes) or 8000 (the mask).
    void (*fill)(uintptr_t address, uint8_t value, uint32_t count, int16_t page);
    // Store -> display page, the frame's planes only.
    void (*showAlone)(const BitMap* bitmap, uint8_t** data, int16_t page);
    int16_t page;  // first logical page of the pair; -1 in ordinary memory
};

StorageMethod* storage_new(uint32_t size);
void storage_free(StorageMethod* method);
