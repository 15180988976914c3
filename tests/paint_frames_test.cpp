// New frames made by the editor: where they go in the sheet, the number
// they get, and when they are refused.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "ems/ems.h"
#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "paint/editor_state.h"
#include "paint/frames.h"
#include "support/machine_fixture.h"

namespace {

// Each test starts from a reset sheet, frame table and editor state, so it sets only the entries,
// highest number and current entry it needs.
class FrameNewTest : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        emsPageCount = kEmsNoPool;
        planeSize = kPlaneBytes;
        frameSize = kFrameBytes;
        sheet_init();
        frame_records_init();
        editor_state_init();
    }
    void TearDown() override {
        // Entry value 0 stands for a blank, so frame numbers start at 1. Going through the whole
        // table also frees what a test left behind when an ASSERT ended it early.
        for (uint16_t n = 1; n < kFrameRecords; ++n)
            if (frameTable[n].method) frame_free(n);
        MachineTest::TearDown();
    }

    // The highest number is given apart from the entries, since a sheet may have handed out
    // numbers it no longer shows. No frame records are made for the entries, those past the count
    // keep their old values, and the list must not be longer than the sheet's array.
    static void sheet(std::initializer_list<uint16_t> entries, uint16_t highest) {
        ExposureSheet& s = exposureSheet;
        s.count = 0;
        for (uint16_t e : entries) s.entries[s.count++] = e;
        s.highestFrame = highest;
    }
    static std::vector<uint16_t> entries() {
        const ExposureSheet& s = exposureSheet;
        return std::vector<uint16_t>(s.entries, s.entries + s.count);
    }
};

TEST_F(FrameNewTest, TakesTheNextNumberAtTheRightPlace) {
    struct Case {
        const char* what;
        std::initializer_list<uint16_t> before;
        uint16_t highest, current;
        std::vector<uint16_t> after;
        uint16_t newCurrent;
    } cases[] = {
        {"a blank entry is filled in place, the sheet keeps its length", {1, 0, 2}, 2, 1, {1, 3, 2}, 1},
        {"after a frame: inserted behind it", {1, 2}, 2, 0, {1, 3, 2}, 1},
        {"at the append place", {1}, 1, 1, {1, 2}, 1},
        {"an empty sheet", {}, 0, 0, {1}, 0},
        {"a number whose last exposure went is not handed out again", {1}, 4, 1, {1, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet(c.before, c.highest);
        editor.currentEntry = c.current;
        ASSERT_EQ(frame_new(), 1);
        EXPECT_EQ(entries(), c.after);
        EXPECT_EQ(editor.currentEntry, c.newCurrent);
        // The number follows the highest one handed out, not the entries: with only frame 1
        // exposed and a highest of 4, the new frame is 5.
        uint16_t n = uint16_t(c.highest + 1);
        EXPECT_EQ(exposureSheet.highestFrame, n);
        const FrameRecord& r = frameTable[n];
        ASSERT_NE(r.method, nullptr);
        EXPECT_EQ(r.useCount, 1);
        EXPECT_EQ(r.size, kFrameBytes);
        // Blank: every pixel colour 0, the mask letting the background through.
        EXPECT_EQ(r.data[0], 0);
        EXPECT_EQ(r.data[kFrameBytes - 1], 0);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(r.mask)[0], 0xFF);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(r.mask)[kMaskBytes - 1], 0xFF);
        // The first two cases both get number 3, so its record has to be released before the next
        // round.
        frame_free(n);
    }
}

TEST_F(FrameNewTest, RefusedWhenTheSheetOrTheNumbersAreUsedUp) {
    struct Case {
        const char* what;
        uint16_t count, highest;
        uint16_t blankAt;  // kSheetEntries: none
    } cases[] = {
        {"499 entries", kSheetEntries, 1, kSheetEntries},
        {"frame number 499 handed out", 3, kSheetEntries, kSheetEntries},
        {"499 numbers, even into a blank entry", 3, kSheetEntries, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExposureSheet& s = exposureSheet;
        // The whole array is written, so nothing from the case before lingers past the count.
        for (uint16_t i = 0; i < kSheetEntries; ++i) s.entries[i] = i < c.count ? 1 : 0;
        if (c.blankAt < kSheetEntries) s.entries[c.blankAt] = 0;
        s.count = c.count;
        s.highestFrame = c.highest;
        editor.currentEntry = 0;
        // A refusal must leave no trace: the same entries, and no number used up.
        std::vector<uint16_t> before = entries();
        EXPECT_EQ(frame_new(), 0);
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(s.highestFrame, c.highest);
    }
}

// Filling a blank adds no entry, so the full count is no obstacle; the new number is 1 + 1 = 2.
TEST_F(FrameNewTest, ABlankEntryAtAFullSheetIsFilled) {
    ExposureSheet& s = exposureSheet;
    for (uint16_t i = 0; i < kSheetEntries; ++i) s.entries[i] = 1;
    s.entries[10] = 0;
    s.count = kSheetEntries;
    s.highestFrame = 1;
    editor.currentEntry = 10;
    ASSERT_EQ(frame_new(), 1);
    EXPECT_EQ(s.count, kSheetEntries);
    EXPECT_EQ(s.entries[10], 2);
}

}  // namespace
