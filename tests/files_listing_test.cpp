// Reading a directory into the requester's list, and finding the drives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/drives.h"
#include "files/listing.h"
#include "files/requester_state.h"
#include "pc/pc.h"
#include "support/files_fixture.h"

namespace {

using Texts = std::vector<std::string>;

class FilesListing : public testsupport::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        lay_out({"HOLIDAY.SXM/", "PICS/", "WOOD.CLP/", "BAR.CLP", "NOTE.TXT", "PICS/CAT.SXM/"});
        std::strcpy(state->drive, "C:");
        std::strcpy(state->filter, ".CLP");
    }
    Texts listed(const char* directory, int filesMode) {
        std::strcpy(state->directory, directory);
        requester_files_mode = int16_t(filesMode);
        enter_directory(state);
        return texts();
    }
};

TEST_F(FilesListing, MoviesFoldersAndFilesByMode) {
    struct Case {
        const char* directory;
        int filesMode;
        Texts want;
    } cases[] = {
        // A movie folder is a movie; no way up at the root; plain files are not listed.
        {"", 0, {"2> PICS/1", "2> WOOD.CLP/1", "HOLIDAY/0"}},
        // In files mode it is a folder like any other, and a folder with the
        // filter's extension is listed twice: as a folder and as a name.
        {"", 1, {"2> HOLIDAY.SXM/1", "2> PICS/1", "2> WOOD.CLP/1", "BAR/0", "WOOD/0"}},
        // Elsewhere the way up comes first.
        {"PICS", 0, {"1<--- BACK/2", "CAT/0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listed(c.directory, c.filesMode), c.want) << "'" << c.directory << "' mode " << c.filesMode;
        EXPECT_EQ(state->count, c.want.size());
        EXPECT_EQ(state->selected, -1);
        EXPECT_TRUE(state->flags & kListingComplete);
    }
}

TEST_F(FilesListing, AMissingDirectoryListsTheDrivesCurrentOneUnderTheWayUp) {
    EXPECT_EQ(listed("GONE", 0), Texts({"1<--- BACK/2", "2> PICS/1", "2> WOOD.CLP/1", "HOLIDAY/0"}));
    // The current directory stayed where it was: the root.
    char here[80];
    ASSERT_EQ(pc::dos_getcurdir(0, here), 0);
    EXPECT_STREQ(here, "");
}

TEST_F(FilesListing, MemoryRunningOutEndsTheListingWithWhatFitted) {
    // The far heap's budget counts whole kilobytes: leave a little over one.
    boot({'C'}, 2);
    for (int i = 0; i < 200; ++i) lay_out({"M" + std::to_string(100 + i) + ".SXM/"});
    std::strcpy(state->drive, "C:");
    listed("", 0);
    EXPECT_GT(state->count, 0);
    EXPECT_LT(state->count, 200);
    EXPECT_EQ(texts().size(), state->count);
    EXPECT_FALSE(state->flags & kListingComplete);
}

class FilesDrives : public testsupport::FilesTest {};

TEST_F(FilesDrives, FloppiesFromTheBiosTheRestFromDos) {
    struct Case {
        std::vector<char> mapped;
        std::string present;   // letters found
        uint8_t nextAfterC;    // next_drive from C
    } cases[] = {
        {{'A', 'B', 'C', 'D'}, "ABCD", 3},
        {{'C'}, "C", 2},
        {{'B', 'C'}, "BC", 1},
        {{'A', 'C', 'F'}, "ACF", 5},
    };
    for (const Case& c : cases) {
        boot(c.mapped);
        detect_drives(state);
        std::string present;
        for (int i = 0; i < kDriveLetters; ++i)
            if (drivePresent[i]) present += char('A' + i);
        EXPECT_EQ(present, c.present);
        EXPECT_EQ(state->currentDrive, 2);
        EXPECT_EQ(pc::dos_getdrive(), 3u);  // C: is current again
        EXPECT_STREQ(drive_text(), "C:");
        EXPECT_EQ(next_drive(2), c.nextAfterC);
        EXPECT_EQ(state->currentDrive, c.nextAfterC);
    }
}

TEST_F(FilesDrives, NextDriveGoesRoundToTheFirst) {
    boot({'A', 'C', 'D'});
    detect_drives(state);
    EXPECT_EQ(next_drive(3), 0);
    EXPECT_STREQ(drive_text(), "A:");
    EXPECT_EQ(next_drive(0), 2);
}

}  // namespace
