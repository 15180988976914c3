/*
 * Circles the exposure sheet one entry at a time to find other drawings; the second lookup goes on
 * from the first one's result, so that has to be found beforehand.
 */
#include "paint/frames_walk.h"

#include "movie/sheet.h"

int16_t sheet_walk(uint16_t from, int direction, uint16_t home, uint16_t skipA, uint16_t skipB) {
    const int count = exposureSheet.count;
    if (count == 0) return kNoEntry;
    int i = from;
    // Every entry is looked at once at most, even when home lies past the end.
    for (int steps = 0; steps < count; ++steps) {
        i += direction;
        // In a sheet of 5 entries, a step back from 0 gives -1 and lands on 4.
        if (i < 0) i = count - 1;
        if (i >= count) i = 0;
        if (i == home) return kNoEntry;
        uint16_t frame = exposureSheet.entries[i];
        if (frame != 0 && frame != skipA && frame != skipB) return int16_t(i);
    }
    return kNoEntry;
}

namespace {

// An entry past the table reads as 0, which adds nothing to skip, since the walk passes over
// blanks anyway.
uint16_t frame_at(uint16_t e) { return e < kSheetEntries ? exposureSheet.entries[e] : 0; }

}  // namespace

int16_t entry_previous_different(uint16_t e) { return sheet_walk(e, -1, e, frame_at(e), frame_at(e)); }

int16_t entry_second_previous(uint16_t e, int16_t previous) {
    if (previous == kNoEntry) return kNoEntry;
    return sheet_walk(uint16_t(previous), -1, e, frame_at(e), frame_at(uint16_t(previous)));
}
