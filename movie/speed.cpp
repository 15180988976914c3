#include "movie/speed.h"

#include "shell/main_layout.h"
#include "ui/gadget.h"

uint16_t speedPosition = 32767;
float speed = 1.0f;

namespace {

// Below this position the slider would give a speed too slow to watch, so
// the player holds each exposure for 25 passes instead.
constexpr uint16_t kSlowThreshold = 528;
constexpr double kSlowSpeed = 0.04;
constexpr double kFullSpeedPosition = 32767.0;  // the middle of the slider: speed 1.0
constexpr uint16_t kNotch = 4095;
constexpr uint16_t kNotchUpLimit = 61440;

float speed_rule(uint16_t position, uint16_t value) {
    return position >= kSlowThreshold ? float(value / kFullSpeedPosition) : float(kSlowSpeed);
}

void move_knob(Gadget* slider, Window* window, uint16_t pot, uint16_t body) {
    prop_modify(slider, window, nullptr, kPropHoriz | kPropNoBorder, pot, 0, body, 0, 1);
}

}  // namespace

void speed_init() {
    speedPosition = 32767;
    speed = 1.0f;
    mainKnob = 32768;
    playerKnob = 32768;
}

void speed_notch(int16_t up, Gadget* slider, Window* window) {
    if (up) {
        if (speedPosition <= kNotchUpLimit) speedPosition = uint16_t(speedPosition + kNotch);
        if (speedPosition > kNotchUpLimit) speedPosition = 65535;
    } else {
        if (speedPosition >= kNotch) speedPosition = uint16_t(speedPosition - kNotch);
        if (speedPosition < kNotch) speedPosition = 0;
    }
    move_knob(slider, window, speedPosition, 0);
    // Only the very bottom is slow here: a notch never lands between 0 and 4095.
    speed = speedPosition == 0 ? float(kSlowSpeed) : float(speedPosition / kFullSpeedPosition);
}

void speed_from_slider(Gadget* slider, Window* window) {
    uint16_t p = slider->special->horizPot;
    // Wraps near either end of the slider, where the test then fails.
    uint16_t low = uint16_t(speedPosition - kSlowThreshold);
    uint16_t high = uint16_t(speedPosition + kSlowThreshold);
    // A press that barely moved the knob still moves it one step, so the
    // knob answers every press; the layer adds that step for a non-zero body.
    move_knob(slider, window, p, p > low && p < high ? kSlowThreshold : 0);
    speedPosition = slider->special->horizPot;
    speed = speed_rule(speedPosition, speedPosition);
}

void speed_from_main_knob() {
    playerKnob = mainKnob;
    speed = speed_rule(speedPosition, mainKnob);
}

void speed_to_main_knob() {
    mainKnob = playerKnob;
    speed = speed_rule(speedPosition, mainKnob);
}

void speed_from_player_knob() {
    speedPosition = playerKnob;
    speed = speed_rule(speedPosition, speedPosition);
}
