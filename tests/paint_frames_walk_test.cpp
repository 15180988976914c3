// Walking the sheet for frame steps and onion skins: different frames
// only, blank entries passed over, round both ends, never back to the
// entry the walk started from.
#include <gtest/gtest.h>

#include <initializer_list>

#include "movie/sheet.h"
#include "paint/frames_walk.h"

namespace {

void sheet_of(std::initializer_list<uint16_t> frames) {
    sheet_init();
    for (uint16_t f : frames) exposureSheet.entries[exposureSheet.count++] = f;
}

int16_t step(uint16_t from, int direction) {
    uint16_t f = exposureSheet.entries[from];
    return sheet_walk(from, direction, from, f, f);
}

TEST(FramesWalk, StepsToTheNearestDifferentFrameRoundBothEnds) {
    sheet_of({3, 3, 5, 0, 7, 7, 9});
    const struct {
        uint16_t from;
        int direction;
        int16_t to;
    } cases[] = {
        {0, +1, 2}, {1, +1, 2}, {2, +1, 4},  // the blank entry is passed over
        {5, +1, 6}, {6, +1, 0},              // round the end
        {0, -1, 6},                          // round the start
        {2, -1, 1}, {4, -1, 2}, {5, -1, 2}, {6, -1, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(step(c.from, c.direction), c.to) << c.from << " by " << c.direction;
}

TEST(FramesWalk, ASheetOfOneFrameHasNowhereToGo) {
    for (auto frames : {std::initializer_list<uint16_t>{4}, {4, 4, 0, 4}}) {
        sheet_of(frames);
        for (uint16_t from = 0; from < exposureSheet.count; ++from) {
            if (exposureSheet.entries[from] == 0) continue;
            EXPECT_EQ(step(from, +1), kNoEntry);
            EXPECT_EQ(step(from, -1), kNoEntry);
            EXPECT_EQ(entry_previous_different(from), kNoEntry);
            EXPECT_EQ(entry_second_previous(from, entry_previous_different(from)), kNoEntry);
        }
    }
    sheet_init();
    EXPECT_EQ(sheet_walk(0, +1, 0, 0, 0), kNoEntry);
}

TEST(FramesWalk, OnionSkinsAreTheTwoFramesBeforeAndNeverTheCurrentOne) {
    const struct {
        std::initializer_list<uint16_t> sheet;
        uint16_t entry;
        int16_t first, second;
    } cases[] = {
        {{3, 3, 5, 0, 7, 7, 9}, 4, 2, 1},
        {{3, 3, 5, 0, 7, 7, 9}, 2, 1, 6},   // the second skin from round the end
        {{3, 3, 5, 0, 7, 7, 9}, 0, 6, 5},   // both from round the end
        {{3, 3, 5, 0, 7, 7, 9}, 5, 2, 1},   // the frame's earlier exposure is no skin
        {{1, 2}, 0, 1, kNoEntry},           // two frames: one skin only
        {{1, 2}, 1, 0, kNoEntry},
        {{1, 2, 1, 2}, 2, 1, kNoEntry},     // the entry before the skin holds the current frame
        {{1, 0, 2, 0}, 2, 0, kNoEntry},
        {{1, 2, 3}, 0, 2, 1},
    };
    for (const auto& c : cases) {
        sheet_of(c.sheet);
        int16_t first = entry_previous_different(c.entry);
        EXPECT_EQ(first, c.first) << "entry " << c.entry;
        EXPECT_EQ(entry_second_previous(c.entry, first), c.second) << "entry " << c.entry;
    }
}

}  // namespace
