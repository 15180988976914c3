// Playback speed from the notches and the sliders' knob positions.
#include <gtest/gtest.h>

#include <vector>

#include "support/main_screen_fixture.h"
#include "ui/gadget.h"

namespace {

using Speed = testsupport::MainScreenTest;

TEST_F(Speed, NotchesStepTheKnobAndTheSpeed) {
    Gadget* slider = main_gadget(kSpeedSliderId);
    std::vector<uint16_t> down;
    for (int i = 0; i < 9; ++i) {
        speed_notch(0, slider, mainWindow);
        down.push_back(speedPosition);
    }
    EXPECT_EQ(down, (std::vector<uint16_t>{28672, 24577, 20482, 16387, 12292, 8197, 4102, 0, 0}));
    EXPECT_FLOAT_EQ(speed, 0.04f);
    EXPECT_EQ(slider->special->horizPot, 0);

    speed_notch(1, slider, mainWindow);
    EXPECT_EQ(speedPosition, 4095);
    EXPECT_NEAR(speed, 0.12497, 1e-5);

    speedPosition = 32767;
    std::vector<uint16_t> up;
    for (int i = 0; i < 9; ++i) {
        speed_notch(1, slider, mainWindow);
        up.push_back(speedPosition);
    }
    EXPECT_EQ(up, (std::vector<uint16_t>{36862, 40957, 45052, 49147, 53242, 57337, 61432, 65535, 65535}));
    EXPECT_FLOAT_EQ(speed, float(65535 / 32767.0));
    EXPECT_EQ(mainKnob, 65535);
    // The knob is drawn at its new place: the right end of the track.
    EXPECT_EQ(at(170, 133), 1);
    EXPECT_NE(at(245, 133), 1);
}

TEST_F(Speed, SliderPositions) {
    Gadget* slider = main_gadget(kSpeedSliderId);
    const uint16_t step = slider->special->horizResolution;  // 65535 / 90
    struct Case {
        uint16_t before, pot;
        uint16_t after;
        float speed;
    } cases[] = {
        {32767, 527, 527, 0.04f},                         // too slow to watch
        {32767, 528, 528, float(528 / 32767.0)},          // slower still, but taken as it is
        {32767, 32767, uint16_t(32767 + step), float((32767 + step) / 32767.0)},  // a press on the knob
        {32767, 33294, uint16_t(33294 + step), float((33294 + step) / 32767.0)},
        {32767, 33295, 33295, float(33295 / 32767.0)},
        {65535, 65400, 65400, float(65400 / 32767.0)},    // the test wraps at the right end
        {100, 200, 200, 0.04f},                           // and at the left end
        {65000, 65000, 65535, float(65535 / 32767.0)},    // a press near the right end stops there
    };
    for (const auto& c : cases) {
        speedPosition = c.before;
        slider->special->horizPot = c.pot;
        speed_from_slider(slider, mainWindow);
        EXPECT_EQ(speedPosition, c.after) << c.before << " -> " << c.pot;
        EXPECT_EQ(mainKnob, c.after);
        EXPECT_FLOAT_EQ(speed, c.speed) << c.before << " -> " << c.pot;
    }
}

TEST_F(Speed, PlayerKnobHandOver) {
    struct Case {
        uint16_t position, knob;
        float speed;
    } cases[] = {{32767, 49150, float(49150 / 32767.0)}, {527, 49150, 0.04f}, {528, 100, float(100 / 32767.0)}};
    for (const auto& c : cases) {
        speedPosition = c.position;
        mainKnob = c.knob;
        speed_from_main_knob();
        EXPECT_EQ(playerKnob, c.knob);
        EXPECT_FLOAT_EQ(speed, c.speed);
        mainKnob = 0;
        speed_to_main_knob();
        EXPECT_EQ(mainKnob, c.knob);
        EXPECT_FLOAT_EQ(speed, c.speed);
    }
    playerKnob = 500;
    speed_from_player_knob();
    EXPECT_EQ(speedPosition, 500);
    EXPECT_FLOAT_EQ(speed, 0.04f);
}

}  // namespace
