/*
 * Derives the plane and frame sizes from the screen geometry, then allocates the pages and empties
 * the frame table. The page count records how far allocation got, so release also works after a
 * partial start.
 */
#include "movie/frame_store.h"

#include "gfx/vmem.h"
#include "movie/frame_table.h"
#include "shell/geometry.h"

uint16_t planeSize = 0;
uint32_t frameSize = 0;
uint8_t framePageCount = kFramePageCount;
BitMap framePages[kFramePageCount];
uint16_t planeOffsets[8];
uint16_t display_page = 0;

namespace {

// Rounds up to whole 16-bit words: 320 pixels give 335 / 8 = 41, and clearing bit 0 leaves 40.
uint16_t bytes_per_row() { return uint16_t(((screenWidth + 15) / 8) & ~1u); }

}  // namespace

int frame_store_init() {
    planeSize = uint16_t(screenHeight * bytes_per_row());
    frameSize = uint32_t(planeSize) * numPlanes;

    for (uint8_t i = 0; i < kFramePageCount; ++i) {
        framePages[i].planes[0] = vmem_alloc(screenWidth, screenHeight);
        if (framePages[i].planes[0].is_null()) {
            // What was had is given back at the exit.
            framePageCount = i;
            return 0;
        }
    }

    // With three planes of 8000 bytes: 0, 8000, 16000, then zeros.
    for (uint8_t i = 0; i < 8; ++i) planeOffsets[i] = i < numPlanes ? uint16_t(i * planeSize) : 0;
    for (BitMap& page : framePages) {
        page.bytesPerRow = bytes_per_row();
        page.rows = screenHeight;
        page.flags = 0;
        page.depth = numPlanes;
        page.pad = 0;
    }
    framePageCount = kFramePageCount;
    numColors = uint16_t(1u << numPlanes);

    for (FrameRecord& r : frameTable) {
        r.data = nullptr;
        r.useCount = 0;
    }
    return 1;
}

void frame_store_release() {
    for (uint8_t i = 0; i < framePageCount && i < kFramePageCount; ++i) {
        if (framePages[i].planes[0].is_null()) continue;
        vmem_free(framePages[i].planes[0], screenWidth, screenHeight);
        // Nulled so that a second call skips this page instead of freeing it twice.
        framePages[i].planes[0] = pc::FarPtr{};
    }
    // The program is ending: no new frame numbers will be handed out.
    frames_free_all(true);
}
