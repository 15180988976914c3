// Frames have no storage of their own yet (the storage objects come with the
// frame store), so freeing a frame only clears its record. This file goes
// when the storage objects arrive.
#include "movie/frame_table.h"

void frame_free(uint16_t frame) {
    if (frame < kFrameRecords) frame_record_clear(frameTable[frame]);
}
