/*
 * Takes the buffers shared with other screens from the far heap and gives them back, nulling each
 * pointer so that a repeated release does nothing.
 */
#include "paint/editor_buffers.h"

#include "movie/frame_store.h"
#include "pc/pc.h"

uint8_t* backgroundBuffer = nullptr;
uint8_t* lineScratch = nullptr;
uint16_t backgroundMode = 1;

namespace {

// Line tests keep three planes whatever the frames' depth.
uint32_t three_planes() { return uint32_t(planeSize) * 3; }

void give_back(uint8_t*& buffer) {
    if (buffer) pc::dos_farfree(buffer);
    buffer = nullptr;
}

}  // namespace

int editor_buffers_alloc() {
    backgroundMode = 1;
    backgroundBuffer = static_cast<uint8_t*>(pc::dos_farmalloc(frameSize));
    if (!backgroundBuffer) return 0;
    lineScratch = static_cast<uint8_t*>(pc::dos_farmalloc(three_planes()));
    // On failure here backgroundBuffer stays taken; editor_buffers_free skips null pointers, so it
    // can follow a half-done call.
    return lineScratch != nullptr;
}

void editor_buffers_free() {
    give_back(lineScratch);
    give_back(backgroundBuffer);
}
