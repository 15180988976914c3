// The error alert, the message box and the yes/no question, answered
// through the mouse as a user would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "movie/busy_pointer.h"
#include "shell/alerts.h"
#include "shell/main_window.h"
#include "shell/panels.h"
#include "support/box_answers.h"
#include "support/main_screen_fixture.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/requester.h"
#include "ui/window.h"

namespace {

// Looks at the machine once while a box waits for its answer.
class WatchingUser : public testsupport::BoxAnswerer {
public:
    // Runs on the first poll that finds a box open and is then cleared, so a test sets it again
    // for each further box.
    std::function<void()> look;
    void on_poll(pc::Machine& m) override {
        // Alerts and messages open in the capture panel, the yes/no question in the main window.
        // Looking comes before the base class answers, while the box is still up.
        if (look && (capturePanel->requester || mainWindow->requester)) {
            look();
            look = nullptr;
        }
        BoxAnswerer::on_poll(m);
    }
};

class AlertsTest : public testsupport::MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        m.set_frontend(&user);
        ASSERT_TRUE(testsupport::boxes_up());
    }
    // The machine holds a pointer to user, a member destroyed before the base class's own, so the
    // front end is detached here.
    void TearDown() override {
        testsupport::boxes_down();
        MainScreenTest::TearDown();
        m.set_frontend(nullptr);
    }

    // The main window's surface, all four planes.
    std::vector<uint8_t> main_surface() const {
        std::vector<uint8_t> bytes;
        // Turns the far pointer into an offset within a plane: segment 0xA200 with offset 0 gives
        // 0x2000. The same offset serves all four planes.
        uint32_t base = uint32_t((mainWindow->bitmap.planes[0].seg - 0xA000) << 4) + mainWindow->bitmap.planes[0].off;
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < 8000; ++i) bytes.push_back(m.vga.plane_byte(p, base + i));
        return bytes;
    }

    WatchingUser user;
};

// 17 is the first number past the table, as alert 16 still shows a box; 0xFFFF is the largest a
// 16-bit number can hold.
TEST_F(AlertsTest, NumbersBeyondTheTableShowNothing) {
    auto before = main_surface();
    EXPECT_EQ(show_error_alert(17), 0);
    EXPECT_EQ(show_error_alert(0xFFFF), 0);
    EXPECT_EQ(show_error_alert_capture(17), 0);
    EXPECT_FALSE(m.log.contains("alert 17"));
    EXPECT_EQ(capturePanel->requester, nullptr);
    EXPECT_EQ(win_layer().panelShown, 0);
    EXPECT_EQ(main_surface(), before);
}

TEST_F(AlertsTest, AlertShowsItsNumberAndTextInTheStripUntilOk) {
    auto before = main_surface();
    // Proves that the checks inside the lambda ran, since they would pass unnoticed if no box ever
    // opened.
    bool looked = false;
    user.look = [&] {
        looked = true;
        EXPECT_EQ(win_layer().shownPanel, capturePanel);
        EXPECT_EQ(m.vga.crtc(0x18), uint8_t(2 * 157));  // the strip from line 157
        const TextLabel* title = alert_box()->text;
        EXPECT_STREQ(title->text, "ERROR 16");
        EXPECT_STREQ(title->next->text, "Title file not found.");
    };
    EXPECT_EQ(show_error_alert(16), 1);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(m.log.contains("alert 16"));
    // The main screen is back in front, exactly as it was.
    EXPECT_EQ(win_layer().head, mainWindow);
    EXPECT_EQ(win_layer().panelShown, 0);
    EXPECT_EQ(capturePanel->requester, nullptr);
    EXPECT_EQ(main_surface(), before);
}

TEST_F(AlertsTest, TheArrowIsShownWhileTheWatchIsUp) {
    busy_pointer_on();
    const Image* watch = ptr_state().image;
    const Image* during = nullptr;
    user.look = [&] { during = ptr_state().image; };
    EXPECT_EQ(show_error_alert(8), 1);
    EXPECT_NE(during, watch);
    // The alert has to put the watch back itself and leave the busy state on, because
    // busy_pointer_off is not called until afterwards.
    EXPECT_EQ(ptr_state().image, watch);
    EXPECT_EQ(pointerBusy, 1);
    busy_pointer_off();
}

TEST_F(AlertsTest, MessageBoxLeavesTheMainWindowActive) {
    // Starts with the wrong window active, so the checks below pass only if show_message moves the
    // mark to the main window.
    win_mark_active(capturePanel);
    user.look = [&] {
        EXPECT_STREQ(alert_box()->text->text, kVersionText);
        EXPECT_STREQ(alert_box()->text->next->text, "");
    };
    EXPECT_EQ(show_message(kVersionText), 1);
    EXPECT_TRUE(mainWindow->flags & kWinActive);
    EXPECT_FALSE(capturePanel->flags & kWinActive);
}

TEST_F(AlertsTest, OnlyTheTickAndTheCrossEndTheQuestion) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> strayClicks;  // from the box's corner
        // Serves both as the button the user presses and as the value ask_yes_no must return.
        uint16_t answer;
    };
    const Case cases[] = {
        {"tick", {}, 1},
        {"cross", {}, 0},
        {"the question mark, the frame and beside the box, then the cross", {{40, 40}, {0, 0}, {-10, 50}, {100, 50}}, 0},
        {"between the buttons, then the tick", {{48, 97}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto before = main_surface();
        // Stray clicks are queued ahead of the real answer. Had one of them ended the question,
        // the clicks after it would still be pending below.
        for (auto [dx, dy] : c.strayClicks) user.click_in_question(dx, dy);
        user.answer(c.answer);
        // No box can have this top, so the check below fails if the question was never seen open.
        int16_t top = -1;
        user.look = [&] { top = question_box()->top; };
        EXPECT_EQ(ask_yes_no(mainWindow, 160, 62), c.answer);
        EXPECT_EQ(user.pending(), 0u);
        // The y passed in lies 35 rows below the box's top edge, so 62 puts the top at 27.
        EXPECT_EQ(top, 62 - 35);
        EXPECT_EQ(mainWindow->requester, nullptr);
        EXPECT_EQ(main_surface(), before);
    }
    // Without a window the question returns 0, the same as the cross, and no click is queued for
    // it.
    EXPECT_EQ(ask_yes_no(nullptr, 160, 62), 0);
}

}  // namespace
