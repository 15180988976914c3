#include "movie/frame_table.h"

#include "gfx/storage.h"
#include "movie/sheet.h"

FrameRecord frameTable[kFrameRecords];

void frame_records_init() {
    for (FrameRecord& r : frameTable) frame_record_clear(r);
}

void frame_record_clear(FrameRecord& r) {
    r.data = nullptr;
    r.size = 0;
    r.mask = 0;
    r.method = nullptr;
    r.useCount = 0;
}

void frame_free(uint16_t frame) {
    if (frame >= kFrameRecords) return;
    FrameRecord& r = frameTable[frame];
    if (r.method) storage_free(r.method);
    frame_record_clear(r);
}

void frames_free_all(bool keepHighest) {
    for (uint16_t i = 0; i < exposureSheet.count && i < kSheetEntries; ++i) {
        uint16_t f = exposureSheet.entries[i];
        // A frame shown several times is freed at its first entry; its
        // record is clear by the time the later ones come.
        if (f < kFrameRecords && frameTable[f].useCount != 0) frame_free(f);
        exposureSheet.entries[i] = 0;
    }
    if (!keepHighest) exposureSheet.highestFrame = 0;
}
