// The main screen's loop: the list editing states and keys, the gadgets'
// actions, and the loop run on real input from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/launcher.h"
#include "host/script.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "shell/exit.h"
#include "shell/list_display.h"
#include "shell/main_layout.h"
#include "shell/main_loop.h"
#include "support/box_answers.h"
#include "support/main_screen_fixture.h"
#include "support/script_user.h"
#include "ui/gadget.h"
#include "ui/window.h"

namespace {

constexpr uint16_t kUp = 0x148, kDown = 0x150, kDelete = 0x153, kEsc = 27;

// A user at the machine: the script's steps, and the boxes answered.
class ScriptedUser : public testsupport::BoxAnswerer {
public:
    void play(const std::string& text) { steps_.play(text); }
    void on_poll(pc::Machine& m) override {
        BoxAnswerer::on_poll(m);
        // The next step waits while the user is busy with a box.
        if (!answering()) steps_.on_poll(m);
    }

private:
    testsupport::ScriptUser steps_;
};

class MainLoopTest : public testsupport::MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        m.set_frontend(&user);
        std::strcpy(start_path, "C:\\");
        ASSERT_TRUE(testsupport::boxes_up());
        frame_records_init();
        movieInUse = 0;
        exit_level = 7;
        main_loop_state_init(s);
    }
    void TearDown() override {
        testsupport::boxes_down();
        MainScreenTest::TearDown();
        m.set_frontend(nullptr);
    }

    // A sheet of these frames with use counts to match, drawn.
    static void sheet_of(const std::vector<uint16_t>& frames) {
        set_sheet({});
        for (uint16_t f : frames) {
            exposureSheet.entries[exposureSheet.count++] = f;
            if (f) ++frameTable[f].useCount;
        }
        list_redraw();
    }

    // One message handed to the loop, dispatched again as often as the
    // loop would.
    void dispatch(uint32_t msgClass, uint16_t id, uint16_t code = 0, int16_t y = 0) {
        s.msgClass = msgClass;
        s.gadget = main_gadget(id);
        s.code = code;
        s.x = 60;
        s.y = y;
        do {
            s.fetch = 1;
            main_loop_dispatch(s);
        } while (s.fetch == 0);
    }
    void click_row(int r) { dispatch(kMsgGadgetDown, 19, 0, int16_t(19 + 10 * r + 4)); }
    void release_on(uint16_t id) { dispatch(kMsgGadgetUp, id); }
    void keys(const std::vector<uint16_t>& codes) {
        for (uint16_t c : codes) dispatch(kMsgKey, 19, c);
    }
    void type(const char* digits) {
        for (const char* d = digits; *d; ++d) dispatch(kMsgKey, 19, uint16_t(*d));
    }

    static std::vector<uint16_t> entries() {
        return {exposureSheet.entries, exposureSheet.entries + exposureSheet.count};
    }
    size_t log_count(const std::string& line) const {
        const auto& l = m.log.lines();
        return size_t(std::count(l.begin(), l.end(), line));
    }
    bool typing() const { return s.editing == 1 && s.pickRow == 0; }

    // Runs the real loop on the script's input until the script has ended.
    void run_loop(const std::string& script) {
        user.play(script);
        EXPECT_THROW(main_loop(), host::Stop);
    }

    ScriptedUser user;
    MainLoopState s;
};

// --- the list editing states and keys -----------------------------------------

TEST_F(MainLoopTest, KeysWhileARowIsEdited) {
    struct Case {
        const char* what;
        std::vector<uint16_t> frames;
        int row;                  // the row clicked
        std::vector<uint16_t> keys;
        const char* buffer;       // what is typed into the row afterwards
        std::vector<uint16_t> after;
        uint16_t selected;        // top + row afterwards
        int beeps;
    };
    const Case cases[] = {
        {"the third digit is replaced", {5, 7}, 2, {'1', '2', '3', '4'}, "124", {5, 7}, 2, 0},
        {"no leading zero", {5, 7}, 2, {'0', '7'}, "7", {5, 7}, 2, 0},
        {"the entry's number to start with", {5, 7}, 1, {'9'}, "79", {5, 7}, 1, 0},
        {"backspace to empty", {5, 7}, 1, {'9', 8, 8, 8}, "", {5, 7}, 1, 0},
        {"esc and v do nothing", {5, 7}, 1, {kEsc, 'v'}, "7", {5, 7}, 1, 0},
        {"enter appends and opens an entry after", {5, 7}, 2, {'7', 13}, "", {5, 7, 7, 0}, 3, 0},
        {"enter on an unchanged entry opens one before", {5, 7}, 1, {13}, "", {5, 0, 7}, 1, 0},
        {"enter with a number not in the sheet", {5, 7}, 2, {'4', 13}, "4", {5, 7}, 2, 1},
        {"up commits and edits the row above", {5, 7, 9}, 2, {kUp}, "7", {5, 7, 9}, 1, 0},
        {"up at the top stays", {5, 7}, 0, {kUp}, "5", {5, 7}, 0, 0},
        {"down from the last entry to the append place", {5, 7}, 1, {kDown}, "", {5, 7}, 2, 0},
        {"down after typing a second exposure", {5, 7}, 0, {8, '7', kDown}, "7", {7, 7}, 1, 0},
        {"down refused keeps the row", {5, 7}, 0, {'3', kDown}, "53", {5, 7}, 0, 1},
        {"delete a second exposure", {5, 7, 5}, 0, {kDelete}, "7", {7, 5}, 0, 0},
        {"delete a blank entry", {5, 0, 7}, 1, {kDelete}, "7", {5, 7}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sheet_of(c.frames);
        size_t beeps = log_count("beep 220 250");
        click_row(c.row);
        ASSERT_TRUE(typing());
        keys(c.keys);
        EXPECT_TRUE(typing());
        EXPECT_STREQ(editBuffer, c.buffer);
        EXPECT_EQ(entries(), c.after);
        EXPECT_EQ(sheet_position(), c.selected);
        EXPECT_EQ(log_count("beep 220 250") - beeps, size_t(c.beeps));
        EXPECT_FALSE(m.log.contains("message " + std::string(kVersionText)));
    }
}

TEST_F(MainLoopTest, EnterOnAFullSheetBeepsAndChangesNothing) {
    set_count(kSheetEntries, kSheetEntries - 16, 15);
    list_redraw();
    click_row(15);
    keys({13});
    EXPECT_EQ(log_count("beep 220 250"), 1u);
    EXPECT_EQ(exposureSheet.count, kSheetEntries);
    EXPECT_TRUE(typing());
}

TEST_F(MainLoopTest, RowPicks) {
    sheet_of({5, 7});
    click_row(5);  // below the append place
    EXPECT_EQ(s.editing, 0);
    EXPECT_EQ(s.pickRow, 1);
    EXPECT_EQ(exposureSheet.row, 0);

    click_row(2);  // the append place
    EXPECT_TRUE(typing());
    EXPECT_STREQ(editBuffer, "");
    EXPECT_EQ(exposureSheet.row, 2);

    // A click on another row ends the edit and picks that row.
    type("7");
    click_row(0);
    EXPECT_TRUE(typing());
    EXPECT_EQ(entries(), (std::vector<uint16_t>{5, 7, 7}));
    EXPECT_EQ(exposureSheet.row, 0);
    EXPECT_STREQ(editBuffer, "5");
}

TEST_F(MainLoopTest, ARefusedRowHoldsTheExitUntilItIsMended) {
    sheet_of({5});
    click_row(0);
    type("8");  // "58": no such frame
    release_on(16);
    EXPECT_EQ(log_count("beep 220 250"), 1u);
    EXPECT_FALSE(m.log.contains("question"));
    EXPECT_TRUE(typing());

    keys({8});  // back to "5": the exit asks, and no keeps the program going
    user.answer(0);
    release_on(16);
    EXPECT_EQ(log_count("question"), 1u);
    EXPECT_EQ(s.editing, 0);

    user.answer(1);
    m.set_echo_console(false);
    EXPECT_THROW(release_on(16), pc::Halt);
    EXPECT_NE(m.console_text().find("GoodBye !!"), std::string::npos);
}

// --- gadgets --------------------------------------------------------------------

TEST_F(MainLoopTest, TransportButtonsThatMoveTheSelection) {
    set_count(40, 3, 2);
    list_redraw();
    release_on(2);  // fast forward: the last entry
    EXPECT_EQ(sheet_position(), 39);
    EXPECT_EQ(exposureSheet.row, 15);
    release_on(6);  // rewind
    EXPECT_EQ(exposureSheet.top, 0);
    EXPECT_EQ(exposureSheet.row, 0);

    set_count(3, 0, 3);  // from the append place fast forward goes up to the last entry
    release_on(2);
    EXPECT_EQ(sheet_position(), 2);
}

TEST_F(MainLoopTest, ListArrowsActOnThePressOnly) {
    set_count(40, 5, 0);
    list_redraw();
    dispatch(kMsgGadgetDown, 12);
    EXPECT_EQ(exposureSheet.top, 6);
    dispatch(kMsgGadgetUp, 12);
    EXPECT_EQ(exposureSheet.top, 6);
    dispatch(kMsgGadgetDown, 11);
    dispatch(kMsgGadgetDown, 11);
    EXPECT_EQ(exposureSheet.top, 4);
    EXPECT_EQ(exposureSheet.row, 2);  // the same entry stays selected
}

TEST_F(MainLoopTest, ClearAsksWhenThereIsSomethingToLose) {
    sheet_of({5, 7});
    std::strcpy(exposureSheet.moviePath, "C:\\M.SXM\\M");
    user.answer(0);
    release_on(15);
    EXPECT_EQ(log_count("question"), 1u);
    EXPECT_EQ(exposureSheet.count, 2);

    user.answer(1);
    release_on(15);
    EXPECT_EQ(exposureSheet.count, 0);
    EXPECT_EQ(frameTable[5].useCount, 0);
    EXPECT_STREQ(exposureSheet.moviePath, "");

    release_on(15);  // nothing left: no question
    EXPECT_EQ(log_count("question"), 2u);
    movieInUse = 1;
    user.answer(0);
    release_on(15);
    EXPECT_EQ(log_count("question"), 3u);
    EXPECT_EQ(movieInUse, 1);
}

TEST_F(MainLoopTest, ClearWhileTypingCommitsFirst) {
    sheet_of({5});
    click_row(1);
    type("5");
    user.answer(0);
    release_on(15);
    EXPECT_EQ(entries(), (std::vector<uint16_t>{5, 5}));
    EXPECT_EQ(s.editing, 0);
    EXPECT_EQ(s.pickRow, 1);
}

// --- the loop on real input -------------------------------------------------------

TEST_F(MainLoopTest, SpeedNotchesAndSliderMoveTheKnob) {
    const PropState* knob = main_gadget(8)->special;
    // The knob is 10 of the track's 90 pixels; it starts at 160 + 80 * pot / 65535.
    run_loop("click 259 134\nclick 259 134\n");
    EXPECT_EQ(speedPosition, 40957);
    EXPECT_EQ(knob->horizPot, 40957);
    EXPECT_EQ(knob->lastKnobX, 160 + 80 * 40957 / 65535);

    run_loop("click 150 134\nclick 150 134\nclick 150 134\n");
    EXPECT_EQ(speedPosition, 28672);
    EXPECT_FLOAT_EQ(speed, float(28672 / 32767.0));

    // Dragged from the knob 20 pixels right: a resolution step (728) a pixel.
    int16_t x = int16_t(knob->lastKnobX + 4);
    run_loop("drag " + std::to_string(x) + " 134 " + std::to_string(x + 20) + " 134 4\n");
    // The press on the knob itself advances it by one step.
    EXPECT_EQ(knob->horizPot, 28672 + 21 * (65535 / 90));
    EXPECT_EQ(speedPosition, knob->horizPot);
}

TEST_F(MainLoopTest, ScrollArrowsAndBar) {
    set_count(60, 0, 0);
    list_redraw();
    run_loop("click 19 177\nclick 19 177\nclick 20 25\n");
    EXPECT_EQ(exposureSheet.top, 1);

    // The bar's knob dragged to the bottom shows the last page.
    const PropState* bar = main_gadget(10)->special;
    int16_t y = int16_t(bar->lastKnobY + 2);
    run_loop("drag 19 " + std::to_string(y) + " 19 190 6\n");
    EXPECT_EQ(bar->vertPot, 0xFFFF);
    EXPECT_EQ(exposureSheet.top, 60 - 16);
}

TEST_F(MainLoopTest, VersionKeyOutsideEditing) {
    run_loop("key v\n");
    EXPECT_TRUE(m.log.contains("message " + std::string(kVersionText)));
    EXPECT_LE(std::strlen(kVersionText), 30u);
}

}  // namespace
