// The exposure sheet: list editing with the frames' use counts, the ".xsh"
// file as it lies on disk, and the refusal beep.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "movie/beep.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "shell/list_display.h"
#include "support/box_answers.h"
#include "support/main_screen_fixture.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Drive C is the given host folder, so a DOS name such as C:\MOVIE ends up in it.
pc::Config drive_c_config(const fs::path& folder) {
    pc::Config c;
    c.headless = true;
    c.drives['C'] = folder.string();
    return c;
}

// The process id and the test's name keep tests that run side by side apart. A folder left by an
// earlier run is emptied first.
fs::path make_temp_folder() {
    fs::path p = fs::temp_directory_path() /
                 ("sheet_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// What the text-mode translation makes of content on disk.
Bytes to_disk(const Bytes& content) {
    // A 0x0A gains a 0x0D in front; any other byte, 0x0D and 0x1A included, goes through as it is.
    Bytes out;
    for (uint8_t b : content) {
        if (b == 0x0A) out.push_back(0x0D);
        out.push_back(b);
    }
    return out;
}

// A sheet file's content: header text, fields as given, then the records.
Bytes xsh_content(uint16_t count, uint32_t speedField, const std::vector<std::string>& records,
                  const char* text = "Stopix_Cam  AMIGA_PC") {
    // The header is 116 bytes, zero where nothing is put. The text must supply at least 20 bytes,
    // since that many are copied without looking for its end; byte 20 stays zero, which the reader
    // insists on.
    Bytes b(116, 0);
    std::memcpy(b.data(), text, 20);
    // Writes the high byte first: a count of 600, 0x0258, becomes 02 58 at offsets 30 and 31.
    auto put = [&](size_t off, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b[off + i] = uint8_t(v >> (8 * (bytes - 1 - i)));
    };
    put(22, 101, 4);
    put(26, 1, 4);
    put(30, count, 2);
    put(32, speedField, 4);
    for (const std::string& r : records) {
        // A record is the number as text, padded with zeros to 7 bytes. The copy has no bound, so
        // a text may be at most 7 characters.
        Bytes rec(7, 0);
        std::copy(r.begin(), r.end(), rec.begin());
        b.insert(b.end(), rec.begin(), rec.end());
    }
    return b;
}

class SheetTest : public ::testing::Test {
protected:
    SheetTest() : folder(make_temp_folder()), m(drive_c_config(folder)) {}
    ~SheetTest() override { fs::remove_all(folder); }

    // Tests with a table of cases call this again for each case, with no TearDown between, so
    // sheet, frame records, speed, queued answers and edit texts all have to be put back here. The
    // machine and the folder are not made anew: files stay, and log lines are best counted as a
    // difference.
    void SetUp() override {
        pc::bind(&m);
        m.set_frontend(&answers);
        ASSERT_TRUE(testsupport::main_screen_up());
        ASSERT_TRUE(testsupport::boxes_up());
        sheet_init();
        frame_records_init();
        speed_init();
        answers.clear();
        std::memset(rowText, 0, sizeof rowText);
        std::memset(editBuffer, 0, sizeof editBuffer);
    }
    void TearDown() override {
        // Goes back in the opposite order to SetUp, and the machine is unbound last, while it
        // still exists.
        testsupport::boxes_down();
        testsupport::main_screen_down();
        pc::bind(nullptr);
    }

    // A sheet showing these frames, with use counts to match, the current
    // position at `pos`.
    static void make_sheet(const std::vector<uint16_t>& frames, uint16_t pos = 0) {
        // Fills the tables directly, without the editing calls under test. Use counts are added to
        // what is there and old entries are not wiped, so the sheet and the frame records must be
        // freshly initialised. Entry 0 is a blank and counts for no frame.
        for (size_t i = 0; i < frames.size(); ++i) {
            exposureSheet.entries[i] = frames[i];
            if (frames[i]) ++frameTable[frames[i]].useCount;
        }
        exposureSheet.count = uint16_t(frames.size());
        sheet_show_position(pos);
    }
    static std::vector<uint16_t> entries() {
        return {exposureSheet.entries, exposureSheet.entries + exposureSheet.count};
    }
    // Looks past the count, where entries left behind by a deletion or a shorter list would
    // otherwise go unnoticed.
    static bool tail_blank() {
        return std::all_of(exposureSheet.entries + exposureSheet.count, exposureSheet.entries + kSheetEntries,
                           [](uint16_t e) { return e == 0; });
    }
    // Counts lines equal to the whole text. Callers take the number before and after a step and
    // compare the difference.
    size_t log_count(const std::string& line) const {
        const auto& l = m.log.lines();
        return size_t(std::count(l.begin(), l.end(), line));
    }

    // The host file behind a DOS name, looked up as DOS does, without case.
    fs::path host_file(const std::string& name) const {
        for (const auto& e : fs::directory_iterator(folder)) {
            std::string n = e.path().filename().string();
            // The lengths are compared first because std::equal reads as many characters from name
            // as n has.
            if (n.size() == name.size() &&
                std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                    // toupper is undefined for negative values, which a plain char can hold.
                    return std::toupper((unsigned char)a) == std::toupper((unsigned char)b);
                }))
                return e.path();
        }
        // With no match the path does not exist, and read_host then returns no bytes.
        return folder / name;
    }
    Bytes read_host(const std::string& name) const {
        std::ifstream in(host_file(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Takes the bytes as they are to lie on disk, so content has to go through to_disk first.
    void write_host(const std::string& name, const Bytes& disk) const {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(disk.data()), std::streamsize(disk.size()));
    }

    testsupport::BoxAnswerer answers;  // before the machine, which may call it until it goes
    // Members are built in the order they are declared, and m needs the folder's path for its
    // drive C.
    fs::path folder;
    pc::Machine m;
};

// --- Editing -------------------------------------------------------------------

TEST_F(SheetTest, InsertBlankOpensAnEntryAtTheCurrentPosition) {
    make_sheet({3, 4, 5}, 1);
    sheet_insert_blank();
    EXPECT_EQ(entries(), (std::vector<uint16_t>{3, 0, 4, 5}));

    // With 499 entries in use there is no room to move the rest up. The insertion must leave
    // everything alone, or the last 7 would drop off the end while its use count stayed.
    std::vector<uint16_t> full(kSheetEntries, 7);
    sheet_init();
    frame_records_init();
    make_sheet(full, 498);
    sheet_insert_blank();
    EXPECT_EQ(exposureSheet.count, kSheetEntries);
    EXPECT_EQ(exposureSheet.entries[498], 7);
    EXPECT_EQ(frameTable[7].useCount, kSheetEntries);
}

// With release 1 a frame loses one exposure, and the question comes up only when that is its last.
// With release 0, as after a refused edit, a frame stays and a blank goes. The result is 0 just
// for the answer no.
TEST_F(SheetTest, DeleteCurrentFollowsReleaseAndTheAnswer) {
    struct Case {
        const char* what;
        std::vector<uint16_t> frames;
        uint16_t pos, release;
        int answer;  // -1: no question expected
        uint16_t result;
        std::vector<uint16_t> after;
        uint16_t frame, useCount;
    };
    // In the first case frame 5 is used twice, so deleting position 0 lowers its count from 2 to 1
    // unasked. In the second it is used once, and the answer 1 lets the count fall to 0.
    const Case cases[] = {
        {"second exposure goes quietly", {5, 6, 5}, 0, 1, -1, 1, {6, 5}, 5, 1},
        {"last exposure, yes", {5, 6}, 0, 1, 1, 1, {6}, 5, 0},
        {"last exposure, no", {5, 6}, 0, 1, 0, 0, {5, 6}, 5, 1},
        {"refused edit keeps a frame", {5, 6}, 1, 0, -1, 1, {5, 6}, 6, 1},
        {"refused edit removes a blank", {5, 0, 6}, 1, 0, -1, 1, {5, 6}, 6, 1},
        {"blank entry touches no count", {5, 0, 6}, 1, 1, -1, 1, {5, 6}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        make_sheet(c.frames, c.pos);
        // The answer has to be waiting before the call, which asks its question and carries on
        // within itself.
        if (c.answer >= 0) answers.answer(uint16_t(c.answer));
        size_t questions = log_count("question");
        EXPECT_EQ(sheet_delete_current(c.release), c.result);
        EXPECT_EQ(log_count("question") - questions, c.answer >= 0 ? 1u : 0u);
        EXPECT_EQ(entries(), c.after);
        EXPECT_TRUE(tail_blank());
        EXPECT_EQ(frameTable[c.frame].useCount, c.useCount);
    }
}

// Results seen here: 0 refused, 1 entry changed, 2 same number as before, 3 empty text ended by
// gadget 13, 4 empty text at the append place. A refusal beeps, except when it comes from the
// user's own no.
TEST_F(SheetTest, CommitEditResultsAndUseCounts) {
    struct Case {
        const char* what;
        std::vector<uint16_t> frames;
        uint16_t pos;
        const char* text;
        int16_t gadget;
        int answer;  // -1: no question expected
        uint16_t result;
        bool beep;
        std::vector<uint16_t> after;
        std::vector<std::pair<uint16_t, uint16_t>> useCounts;
    };
    // Replacing a frame moves both counts: with {5, 12, 5} and 12 typed at position 0, frame 5
    // goes from 2 to 1 and frame 12 from 1 to 2. Position 2 of a two-entry sheet is the append
    // place. Frame 9 has no exposure in the sheet, so typing it is refused.
    const Case cases[] = {
        {"empty text ended by gadget 13", {5}, 0, "", 13, -1, 3, false, {5}, {{5, 1}}},
        {"empty text at the append place", {5}, 1, "", kNoGadget, -1, 4, false, {5}, {{5, 1}}},
        {"empty text on an entry", {5, 0}, 1, "", kNoGadget, -1, 0, true, {5, 0}, {{5, 1}}},
        {"the entry's own number", {5, 7}, 1, "7", kNoGadget, -1, 2, false, {5, 7}, {{7, 1}}},
        {"a frame the sheet does not show", {5, 7}, 2, "9", kNoGadget, -1, 0, true, {5, 7}, {{9, 0}}},
        {"a second exposure appended", {5, 7}, 2, "7", kNoGadget, -1, 1, false, {5, 7, 7}, {{7, 2}}},
        {"a blank entry filled", {5, 0, 7}, 1, "7", kNoGadget, -1, 1, false, {5, 7, 7}, {{7, 2}, {0, 0}}},
        {"over a frame shown twice", {5, 12, 5}, 0, "12", kNoGadget, -1, 1, false, {12, 12, 5}, {{5, 1}, {12, 2}}},
        {"over a last exposure, no", {5, 12}, 0, "12", kNoGadget, 0, 0, false, {5, 12}, {{5, 1}, {12, 1}}},
        {"over a last exposure, yes", {5, 12}, 0, "12", kNoGadget, 1, 1, false, {12, 12}, {{5, 0}, {12, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        make_sheet(c.frames, c.pos);
        if (c.answer >= 0) answers.answer(uint16_t(c.answer));
        size_t questions = log_count("question"), beeps = log_count("beep 220 250");
        EXPECT_EQ(sheet_commit_edit(c.text, c.gadget), c.result);
        EXPECT_EQ(log_count("question") - questions, c.answer >= 0 ? 1u : 0u);
        EXPECT_EQ(log_count("beep 220 250") - beeps, c.beep ? 1u : 0u);
        EXPECT_EQ(entries(), c.after);
        EXPECT_TRUE(tail_blank());
        for (auto [frame, n] : c.useCounts) EXPECT_EQ(frameTable[frame].useCount, n) << "frame " << frame;
    }
}

TEST_F(SheetTest, KeptLastExposureGoesBackIntoTheRowUnderEdit) {
    // Position 1 is row 1, as the page starts at 0. The row's text is set to something other than
    // 5 beforehand, so the check proves that the kept number was written back to both the edit
    // buffer and the row.
    make_sheet({3, 5, 12}, 1);
    std::strcpy(editBuffer, "12");
    std::strcpy(rowText[1], "2");
    answers.answer(0);
    EXPECT_EQ(sheet_commit_edit("12", kNoGadget), kCommitRefused);
    EXPECT_STREQ(editBuffer, "5");
    EXPECT_STREQ(rowText[1], "5");
    EXPECT_EQ(testsupport::main_pixel(m, 48, 29), 1);  // row 1 in its editing look
    EXPECT_EQ(exposureSheet.entries[1], 5);
}

TEST_F(SheetTest, CommitAtTheAppendPlaceOfAFullSheetIsRefused) {
    std::vector<uint16_t> full(kSheetEntries, 7);
    make_sheet(full, 0);
    // 484 + 15 = 499, equal to the count, so the position is one past the last entry.
    exposureSheet.top = kSheetEntries - 15;
    exposureSheet.row = 15;  // the append place after 499 entries
    EXPECT_EQ(sheet_commit_edit("7", kNoGadget), kCommitRefused);
    EXPECT_TRUE(m.log.contains("beep 220 250"));
    EXPECT_EQ(exposureSheet.count, kSheetEntries);
    EXPECT_EQ(frameTable[7].useCount, kSheetEntries);
    // Empty text still gets its own result when the sheet is full, as there is nothing to append.
    EXPECT_EQ(sheet_commit_edit("", kNoGadget), kCommitEmptyAppend);
}

TEST_F(SheetTest, ShowPositionAndClampRow) {
    struct Case {
        uint16_t top, index, wantTop, wantRow;
    };
    // A page has 16 rows. An index on the page moves just the row; one above becomes the top; one
    // below is brought to the last row, so index 26 gives top 26 - 15 = 11.
    const Case shows[] = {
        {10, 12, 10, 2},  // on the page
        {10, 4, 4, 0},    // above it
        {10, 26, 11, 15}, // just below it
        {0, 40, 25, 15},  // far below it
        {0, 0, 0, 0},
    };
    for (const Case& c : shows) {
        exposureSheet.top = c.top;
        sheet_show_position(c.index);
        EXPECT_EQ(exposureSheet.top, c.wantTop) << "index " << c.index;
        EXPECT_EQ(exposureSheet.row, c.wantRow) << "index " << c.index;
    }
    // Rows run from 0 to 15, and values outside go to the nearer end.
    const std::pair<int, uint16_t> clamps[] = {{-1, 0}, {0, 0}, {7, 7}, {15, 15}, {16, 15}, {40, 15}};
    for (auto [value, row] : clamps) {
        sheet_clamp_row(value);
        EXPECT_EQ(exposureSheet.row, row) << "value " << value;
    }
}

TEST_F(SheetTest, RefusalBeepIs220HzFor250ms) {
    refusal_beep();
    EXPECT_TRUE(m.log.contains("beep 220 250"));
    // The low two bits of port 0x61 gate timer 2 and the speaker; both must be off once the beep
    // is over.
    EXPECT_EQ(pc::inp(0x61) & 3, 0);
}

// --- The ".xsh" file -------------------------------------------------------------

TEST_F(SheetTest, RoundTripsWithTheBytesOnDisk) {
    struct Case {
        uint16_t count;
        Bytes countOnDisk;  // the bytes from offset 30
    };
    // The counts are 0x0A, 0x0D and 0x1A, the bytes text mode may treat specially: line feed,
    // carriage return and the DOS end-of-file mark. The first is widened on disk, the others stay
    // single, and all must read back. Nothing before offset 30 is a 0x0A, so the offset holds on
    // disk too.
    const Case cases[] = {
        {10, {0x00, 0x0D, 0x0A}},
        {13, {0x00, 0x0D, 0x00}},
        {26, {0x00, 0x1A, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SetUp();
        std::vector<uint16_t> frames;
        // Every fourth entry is a blank, and the others climb by 19 per step, so records of one,
        // two and three digits occur.
        for (uint16_t i = 0; i < c.count; ++i) frames.push_back(i % 4 == 3 ? 0 : uint16_t(i * 19 % 500));
        make_sheet(frames);
        speedPosition = 0x1234;
        ASSERT_EQ(sheet_write("C:\\MOVIE"), 1);

        Bytes disk = read_host("MOVIE.XSH");
        Bytes records;
        for (uint16_t e : frames) {
            std::string t = std::to_string(e);
            Bytes rec(7, 0);
            std::copy(t.begin(), t.end(), rec.begin());
            records.insert(records.end(), rec.begin(), rec.end());
        }
        // The expected file is put together here from the frames, without the writer's help, so a
        // mistake shared by writer and reader would still be seen.
        Bytes content = xsh_content(c.count, 0x1234, {});
        content.insert(content.end(), records.begin(), records.end());
        EXPECT_EQ(disk, to_disk(content));
        ASSERT_GE(disk.size(), 33u);
        EXPECT_EQ(Bytes(disk.begin() + 30, disk.begin() + 33), c.countOnDisk);

        frame_records_init();
        ASSERT_EQ(sheet_read("C:\\MOVIE"), 1);
        EXPECT_EQ(entries(), frames);
        EXPECT_EQ(exposureSheet.highestFrame, *std::max_element(frames.begin(), frames.end()));
        EXPECT_EQ(exposureSheet.top, 0);
        EXPECT_EQ(exposureSheet.sheetOpened, 1);
        EXPECT_EQ(mainKnob, 0x1234);
        EXPECT_FALSE(m.log.contains("alert 13"));
    }
}

TEST_F(SheetTest, ReadFailures) {
    struct Case {
        const char* what;
        Bytes disk;  // nothing written when empty
        uint16_t alert;
    };
    Bytes wrongCase = to_disk(xsh_content(2, 0, {"1", "2"}, "stopix_cam  AMIGA_PC"));
    // Byte 20 has the same offset on disk, since no 0x0A comes before it.
    Bytes noZero = to_disk(xsh_content(2, 0, {"1", "2"}));
    noZero[20] = ' ';
    Bytes shortHeader = to_disk(xsh_content(2, 0, {}));
    shortHeader.resize(100);
    const Case cases[] = {
        {"no file", {}, 8},
        {"header text in another case", wrongCase, 13},
        {"no zero after the header text", noZero, 13},
        {"short header", shortHeader, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The folder outlasts the cases, so the previous case's file has to go.
        fs::remove(folder / "BAD.XSH");
        if (!c.disk.empty()) write_host("BAD.XSH", c.disk);
        make_sheet({4, 9});
        // make_sheet sets neither the highest frame nor the path, so the old movie gets them by
        // hand.
        exposureSheet.highestFrame = 9;
        std::strcpy(exposureSheet.moviePath, "C:\\OLD");
        EXPECT_EQ(sheet_read("C:\\BAD"), 0);
        EXPECT_EQ(m.log.lines().back(), "alert " + std::to_string(c.alert));
        if (c.alert == 8) {
            // Nothing was opened: the movie in memory stays.
            EXPECT_EQ(entries(), (std::vector<uint16_t>{4, 9}));
            EXPECT_EQ(frameTable[9].useCount, 1);
            EXPECT_STREQ(exposureSheet.moviePath, "C:\\OLD");
        } else {
            // The old movie went before the header was looked at.
            EXPECT_EQ(exposureSheet.count, 0);
            // A file that opens but has a bad header costs the old movie: its entries, use counts,
            // highest frame and path are all gone, and the result is still 0.
            EXPECT_EQ(frameTable[9].useCount, 0);
            EXPECT_EQ(exposureSheet.highestFrame, 0);
            EXPECT_STREQ(exposureSheet.moviePath, "");
            EXPECT_TRUE(tail_blank());
        }
    }
}

// Reading stops at the first missing or unacceptable record, raises alert 13 and returns 0, yet
// keeps the entries before it. With 3, 8, 500, 2 the sheet holds 3 and 8, and the 2 is not taken.
TEST_F(SheetTest, EntryListsThatEndEarly) {
    struct Case {
        const char* what;
        uint16_t count;
        std::vector<std::string> records;
        uint16_t result;
        std::vector<uint16_t> after;
        uint16_t highest;
    };
    std::vector<std::string> many(600, "3");
    // The highest frame must come out as 450: the 498 sits in record 599, beyond the part that is
    // read, and would raise it if it were looked at.
    many[10] = "77";
    many[400] = "450";
    many[599] = "498";  // past the 499 that are read
    const Case cases[] = {
        {"short list", 5, {"3", "8", "2"}, 0, {3, 8, 2}, 8},
        {"entry 500", 4, {"3", "8", "500", "2"}, 0, {3, 8}, 8},
        {"entry -1", 4, {"3", "-1", "8", "2"}, 0, {3}, 3},
        {"blanks, a sign and trailing bytes", 3, {"  12", "+7", "9x4"}, 1, {12, 7, 9}, 12},
        {"count above 499", 600, many, 1, {}, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        write_host("LIST.XSH", to_disk(xsh_content(c.count, 0, c.records)));
        // Six old entries are more than the short lists bring, so any left over would show in the
        // tail.
        make_sheet({1, 2, 3, 4, 5, 6});
        size_t alerts = log_count("alert 13");
        EXPECT_EQ(sheet_read("C:\\LIST"), c.result);
        EXPECT_EQ(log_count("alert 13") - alerts, c.result ? 0u : 1u);
        if (c.count == 600) {
            EXPECT_EQ(exposureSheet.count, kSheetEntries);
            EXPECT_EQ(exposureSheet.entries[10], 77);
        } else {
            EXPECT_EQ(entries(), c.after);
        }
        EXPECT_TRUE(tail_blank());
        EXPECT_EQ(exposureSheet.highestFrame, c.highest);
    }
}

TEST_F(SheetTest, UninterpretedHeaderBytesAreWrittenBackAsLastRead) {
    make_sheet({1});
    ASSERT_EQ(sheet_write("C:\\FRESH"), 1);
    Bytes fresh = read_host("FRESH.XSH");
    ASSERT_EQ(fresh.size(), 116u + 7u);
    EXPECT_EQ(fresh[21], 0);
    EXPECT_TRUE(std::all_of(fresh.begin() + 36, fresh.begin() + 116, [](uint8_t b) { return b == 0; }));

    Bytes content = xsh_content(1, 0xABCD0042, {"1"});
    content[21] = 0x5A;
    // The pattern reaches 0x0A at offset 38 (266 modulo 256) and 0x0D at 75, so these kept bytes
    // also go through the text-mode translation both ways.
    for (size_t i = 36; i < 116; ++i) content[i] = uint8_t(i * 7);
    content[22] = 0xEE;  // the version field is replaced, not kept
    write_host("OLD.XSH", to_disk(content));
    ASSERT_EQ(sheet_read("C:\\OLD"), 1);
    EXPECT_EQ(mainKnob, 0x0042);  // the speed's high half is not a position

    // The top bit is set on purpose: the position goes out as 00 00 80 01, without its sign
    // spreading into the high half. The 0xABCD read earlier is not kept either.
    speedPosition = 0x8001;
    ASSERT_EQ(sheet_write("C:\\NEW"), 1);
    Bytes expect = content;
    expect[22] = 0;
    expect[34] = 0x80, expect[35] = 0x01;
    expect[32] = expect[33] = 0;
    EXPECT_EQ(read_host("NEW.XSH"), to_disk(expect));
}

// Clearing leaves the highest frame at 41, but a read starts from nothing, so a file with 3 and 2
// gives 3.
TEST_F(SheetTest, ClearKeepsHighestFrameAndReadStartsItAgain) {
    make_sheet({40, 41});
    exposureSheet.highestFrame = 41;
    sheet_clear();
    EXPECT_EQ(exposureSheet.highestFrame, 41);
    EXPECT_EQ(exposureSheet.sheetOpened, 1);
    EXPECT_STREQ(rowText[kNumberLabel], "001");  // the list drawn again, its number boxes too

    write_host("LOW.XSH", to_disk(xsh_content(2, 0, {"3", "2"})));
    ASSERT_EQ(sheet_read("C:\\LOW"), 1);
    EXPECT_EQ(exposureSheet.highestFrame, 3);
}

}  // namespace
