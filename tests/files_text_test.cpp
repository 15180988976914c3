// The requester's text routines: paths built from its fields, trimming,
// the order of the entry list and where new entries go in it; the paint
// editor's file names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/editor_files.h"
#include "files/entries.h"
#include "files/paths.h"
#include "files/requester_state.h"
#include "support/files_fixture.h"

namespace {

RequesterState fields(const char* drive, const char* directory, const char* name) {
    RequesterState s{};
    std::strcpy(s.drive, drive);
    std::strcpy(s.directory, directory);
    std::strcpy(s.name, name);
    return s;
}

TEST(FilesPaths, BuildPathJoinsTheFieldsWithoutTheirTrailingBlanks) {
    struct Case {
        const char *drive, *directory, *name, *path;
    } cases[] = {
        {"C:", "", "FILM", "C:\\FILM"},
        {"C:  ", "MOVIES  ", "FILM  ", "C:\\MOVIES\\FILM"},
        {"D:", "A\\B\\HOLIDAY.SXM", "HOLIDAY", "D:\\A\\B\\HOLIDAY.SXM\\HOLIDAY"},
        {"C:", "   ", "FILM", "C:\\FILM"},       // an all-blank directory counts as none
        {"C:", " X", " FILM", "C:\\ X\\ FILM"},  // leading blanks stay
    };
    for (const Case& c : cases) {
        RequesterState s = fields(c.drive, c.directory, c.name);
        char out[kBuiltPathSize];
        EXPECT_EQ(build_path(&s, out, sizeof out), 1);
        EXPECT_STREQ(out, c.path) << c.directory;
    }
}

TEST(FilesPaths, BuildPathNeverWritesPastItsBuffer) {
    RequesterState s = fields("C:", "MOVIES\\HOLIDAY.SXM", "HOLIDAY");
    char out[16];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(build_path(&s, out, 12), 0);
    EXPECT_STREQ(out, "C:\\MOVIES\\H");
    EXPECT_EQ(out[12], '#');
}

TEST(FilesPaths, TrimFindAndSkip) {
    struct Case {
        const char *text, *kept;
    } cases[] = {{"  ab c  ", "ab c"}, {"    ", ""}, {"", ""}, {"ab", "ab"}};
    for (const Case& c : cases) {
        char buf[16];
        std::strcpy(buf, c.text);
        EXPECT_STREQ(trim_text(buf, " "), c.kept) << '"' << c.text << '"';
    }
    char blank[] = "   ";
    EXPECT_EQ(skip_leading(blank, " "), nullptr);
    char dots[] = "..x";
    EXPECT_STREQ(skip_leading(dots, "."), "x");
    EXPECT_EQ(find_text("HOLIDAY.SXM", ".SXM"), 7);
    EXPECT_EQ(find_text("HOLIDAY", ".SXM"), -1);
}

TEST(FilesEntries, CompareIgnoresTheCaseOfLettersOnly) {
    struct Case {
        const char *a, *b;
        int result;
    } cases[] = {
        {"abc", "ABC", 0},
        {"a", "b", -1},
        {"B", "a", 1},
        {"ab", "abc", -1},                  // the shorter one first
        {"\x01<--- BACK", "\x02> X", -1},   // the way up before folders
        {"\x02> ZOO", "AAA", -1},           // folders before names
        {"[", "a", 1},                      // 'a' is taken as 'A', below '['
        {"_", "z", 1},
        {"\xE9", "z", 1},                   // bytes are unsigned
    };
    for (const Case& c : cases) EXPECT_EQ(entry_compare(c.a, c.b), c.result) << c.a << " / " << c.b;
}

class FilesInsert : public testsupport::FilesTest {};

TEST_F(FilesInsert, EqualTextsGoBeforeTheOldOneAndKindsStay) {
    struct Step {
        const char* text;
        uint8_t kind;
        uint16_t index;
    } steps[] = {{"B", 0, 0}, {"a", 0, 0}, {"b", 0, 1}, {"\x02> DIR", 1, 0}, {"C", 0, 4}};
    for (const Step& s : steps) EXPECT_EQ(entry_insert(s.text, &state->entries, s.kind), s.index) << s.text;
    std::vector<std::string> want = {"2> DIR/1", "a/0", "b/0", "B/0", "C/0"};
    EXPECT_EQ(texts(), want);
}

TEST_F(FilesInsert, NoMemoryLeavesTheListAsItWas) {
    boot({'C'}, 1);
    // Fill the heap to a few bytes.
    while (pc::dos_farmalloc(64)) {
    }
    while (pc::dos_farmalloc(1)) {
    }
    EXPECT_EQ(entry_insert("X", &state->entries, 0), kEntryNoMemory);
    EXPECT_EQ(state->entries, nullptr);
}

// The editor's clip and background file names: bounded by the buffer, and
// never led to another folder or drive by what was typed.
TEST(EditorFilePath, BuiltFromTheFieldsOrRefused) {
    std::string deep(63, 'D'), longName(63, 'N');
    struct Case {
        const char* what;
        RequesterState state;
        size_t size;
        const char* path;  // null: refused
    } cases[] = {
        {"in a folder", fields("C:", "ART\\CLIPS", "TREES"), 80, "C:\\ART\\CLIPS\\TREES.CLP"},
        {"at the drive's root", fields("C:", "", "TREES"), 80, "C:\\TREES.CLP"},
        {"exactly filling the buffer", fields("C:", "", "TREES"), 13, "C:\\TREES.CLP"},
        {"one character short", fields("C:", "", "TREES"), 12, nullptr},
        {"a deep folder and a long name", fields("C:", deep.c_str(), longName.c_str()), 100, nullptr},
        {"a backslash in the name", fields("C:", "ART", "..\\X"), 80, nullptr},
        {"a drive in the name", fields("C:", "", "A:X"), 80, nullptr},
        {"a wildcard in the name", fields("C:", "", "TR?ES"), 80, nullptr},
        {"no name", fields("C:", "ART", ""), 80, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char out[200];
        std::memset(out, 'x', sizeof out);
        int ok = editor_file_path(&c.state, "CLP", out, c.size);
        if (c.path) {
            EXPECT_EQ(ok, 1);
            EXPECT_STREQ(out, c.path);
        } else {
            EXPECT_EQ(ok, 0);
            EXPECT_STREQ(out, "");
        }
        EXPECT_EQ(out[c.size], 'x');  // nothing written past the buffer
    }
}

}  // namespace
