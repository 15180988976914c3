// The frame table: one record for every frame number 0..499, saying where
// the frame's pixels are kept and how many exposure-sheet entries show it.
// Record 0 never holds a frame (0 is the sheet's blank entry).
#pragma once
#include <cstdint>

struct StorageMethod;  // the per-frame store and its operations

constexpr uint16_t kFrameRecords = 500;

struct FrameRecord {
    uint8_t* data;          // the storage in ordinary memory; null for expanded memory or not loaded
    uint32_t size;          // frame size before the store runs, then what the store returned
    uintptr_t mask;         // address of the colour-0 mask (data + frame size), or the mask's
                            // offset 8000 within the second mapped page when data is null
    StorageMethod* method;  // the frame's storage object
    uint16_t useCount;      // exposure-sheet entries that hold this frame number; 0 = free
};

extern FrameRecord frameTable[kFrameRecords];

// Every record free and forgotten.
void frame_records_init();

// data, size, mask and useCount 0, the method forgotten.
void frame_record_clear(FrameRecord& r);

// Give back the frame's storage and clear its record.
void frame_free(uint16_t frame);

// Free every frame the sheet uses and zero the sheet's entries (count is the
// caller's to reset); highestFrame becomes 0 unless keepHighest is set (the
// program is ending).
void frames_free_all(bool keepHighest = false);
