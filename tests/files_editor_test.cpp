// The names of the paint editor's clip and background files, built from
// the requester's fields: bounded by the buffer, and never led to another
// folder or drive by what was typed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/editor_files.h"
#include "files/requester_state.h"

namespace {

RequesterState fields(const char* drive, const char* directory, const char* name) {
    RequesterState s{};
    std::strcpy(s.drive, drive);
    std::strcpy(s.directory, directory);
    std::strcpy(s.name, name);
    return s;
}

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
