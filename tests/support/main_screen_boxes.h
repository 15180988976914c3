// The main screen with its alert and question boxes, answered by a user of
// the test's choice (a BoxAnswerer or one built on it).
#pragma once
#include "support/box_answers.h"
#include "support/main_screen_fixture.h"

namespace testsupport {

template <class User = BoxAnswerer>
class MainScreenBoxesTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        m.set_frontend(&user);
        ASSERT_TRUE(boxes_up());
    }
    void TearDown() override {
        boxes_down();
        MainScreenTest::TearDown();
        m.set_frontend(nullptr);
    }
    User user;
};

}  // namespace testsupport
