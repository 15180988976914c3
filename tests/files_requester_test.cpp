// The file requester run in the main window on a user's clicks and keys:
// the typed name, the confirm buttons, moving between folders, scrolling,
// and clicks that arrive while a directory is still being read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/file_requester.h"
#include "files/requester_state.h"
#include "support/files_fixture.h"
#include "support/main_screen_fixture.h"
#include "support/script_user.h"

namespace {

// Where things are on the screen while the box is open at (92, 4).
std::string click_line(int j) { return "click 151 " + std::to_string(36 + 11 * j) + "\n"; }
const std::string kLoad = "click 180 146\n";
const std::string kSave = "click 156 132\n";
const std::string kCancel = "click 229 177\n";
const std::string kScrollDown = "click 225 93\n";
const std::string kScrollUp = "click 225 37\n";
const std::string kDrive = "click 120 138\n";

std::string times(int n, const std::string& step) {
    std::string s;
    for (int i = 0; i < n; ++i) s += step;
    return s;
}

class FilesRequester : public testsupport::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_TRUE(testsupport::main_screen_up());
        m->set_frontend(&user);
        std::strcpy(state->drive, "C:");
        requester_save_mode = 0;
    }
    void TearDown() override {
        m->set_frontend(nullptr);
        testsupport::main_screen_down();
        FilesTest::TearDown();
    }
    // Runs the requester on the script, which must end it.
    int run(const std::string& script) {
        user.play(script);
        int result = -1;
        EXPECT_NO_THROW(result = file_requester_run(state, mainWindow)) << script;
        return result;
    }
    testsupport::ScriptUser user;
};

TEST_F(FilesRequester, TypedNameAndConfirmation) {
    struct Case {
        std::string steps;
        int result;
        const char* name;
        int16_t saveMode;
    } cases[] = {
        {"type abcdefg\n" + kLoad, 1, "abcdef", 0},                // a seventh character changes nothing
        {"key Backspace\nkey Backspace\ntype x\n" + kSave, 1, "x", 1},  // backspace on empty does nothing
        {"type ab\nkey Delete\ntype c\nkey Backspace\ntype 9Z\n" + kLoad, 1, "9Z", 0},
        {"type ab\nkey Space\nkey Enter\n" + kLoad, 1, "ab", 0},     // keys outside "0" to "z" do nothing
        {"type film\n" + kCancel, 0, "film", 0},
        {kSave, 0, "", 1},                                       // an empty name counts as cancel
    };
    for (const Case& c : cases) {
        state->name[0] = '\0';
        requester_save_mode = 0;
        EXPECT_EQ(run(c.steps), c.result) << c.steps;
        EXPECT_STREQ(state->name, c.name) << c.steps;
        EXPECT_EQ(requester_save_mode, c.saveMode) << c.steps;
        // Each run leaves the list empty and asks for a fresh listing next time.
        EXPECT_EQ(state->entries, nullptr);
        EXPECT_EQ(state->count, 0);
        EXPECT_EQ(state->selected, -1);
        EXPECT_FALSE(state->flags & kListingComplete);
    }
    EXPECT_EQ(file_requester_run(nullptr, mainWindow), 0);
    EXPECT_EQ(file_requester_run(state, nullptr), 0);
}

TEST_F(FilesRequester, FoldersAreEnteredAtOnceAndTheWayUpEmptiesTheName) {
    lay_out({"PICS/CAT.SXM/", "PICS/DOG.SXM/", "HOLIDAY.SXM/"});
    // Root: "> PICS", "HOLIDAY". In PICS: "<--- BACK", "CAT", "DOG".
    EXPECT_EQ(run(click_line(0) + click_line(2) + kLoad), 1);
    EXPECT_STREQ(state->directory, "PICS");
    EXPECT_STREQ(state->name, "DOG");
    // The next run opens where this one was left.
    EXPECT_EQ(run(click_line(1) + click_line(0) + kLoad), 0);
    EXPECT_STREQ(state->directory, "");
    EXPECT_STREQ(state->name, "");
    EXPECT_EQ(run(click_line(1) + kLoad), 1);
    EXPECT_STREQ(state->name, "HOLIDAY");
}

TEST_F(FilesRequester, ScrollingStopsWithTheLastPageAndPicksBelowTheEnd) {
    // Twenty entries: "> FEW", then M10 to M28.
    for (int i = 0; i < 19; ++i) lay_out({"M" + std::to_string(10 + i) + ".SXM/"});
    lay_out({"FEW/A.SXM/", "FEW/B.SXM/"});
    // The arrows are let be while the directory is read: wait for the end.
    const std::string read = "wait 200\n";
    struct Case {
        const char* directory;
        std::string steps;
        const char* name;
    } cases[] = {
        {"", times(18, kScrollDown) + click_line(5), "M28"},     // first stops at entry 14
        {"", times(3, kScrollDown) + kScrollUp + click_line(0), "M11"},
        {"FEW", kScrollDown + click_line(5), "B"},                // a short list does not scroll; below the end: the last
    };
    for (const Case& c : cases) {
        std::strcpy(state->directory, c.directory);
        EXPECT_EQ(run(read + c.steps + kLoad), 1);
        EXPECT_STREQ(state->name, c.name) << c.steps;
    }
}

TEST_F(FilesRequester, ClicksWhileTheDirectoryIsRead) {
    // Sixty movies below a folder: the way up is line 0 from the start, the
    // first movie line 1, long before the reading is done.
    for (int i = 0; i < 60; ++i) lay_out({"PICS/M" + std::to_string(100 + i) + ".SXM/"});
    std::strcpy(state->directory, "PICS");
    // A movie line takes the name and the reading goes on to the end.
    EXPECT_EQ(run(click_line(1) + "wait 200\n" + kScrollDown + kLoad), 1);
    EXPECT_STREQ(state->name, "M100");
    EXPECT_EQ(run("wait 200\n" + times(60, kScrollDown) + click_line(5) + kLoad), 1);
    EXPECT_STREQ(state->name, "M159");
    // The way up ends the reading and goes up at once.
    EXPECT_EQ(run(click_line(0) + "wait 200\n" + kLoad), 0);
    EXPECT_STREQ(state->directory, "");
}

TEST_F(FilesRequester, TheDriveButtonMovesToTheNextDrive) {
    m->set_frontend(nullptr);
    boot({'C', 'D'});
    ASSERT_TRUE(testsupport::main_screen_up());
    m->set_frontend(&user);
    lay_out({"ON_D.SXM/"}, 'D');
    std::strcpy(state->drive, "C:");
    std::strcpy(state->directory, "");
    EXPECT_EQ(run(kDrive + click_line(0) + kLoad), 1);
    EXPECT_STREQ(state->drive, "D:");
    EXPECT_STREQ(state->directory, "");
    EXPECT_STREQ(state->name, "ON_D");
}

}  // namespace
