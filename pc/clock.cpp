#include "pc/clock.h"

#include <thread>

namespace pc {

namespace {

// A poll sleeps only when the change is further off than this, and wakes
// this long before it: the host's timers are late by tens of microseconds,
// seldom by more, and a retrace lasts 600.
constexpr uint64_t kDozeAtLeastUs = 1000;
constexpr uint64_t kWakeEarlyUs = 500;

}  // namespace

Clock::Clock(bool virtual_time) : virtual_(virtual_time), start_(std::chrono::steady_clock::now()) {}

uint64_t Clock::now_us() {
    if (virtual_) return vnow_;
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count());
}

void Clock::spin(uint64_t us) {
    if (virtual_) vnow_ += us;
}

void Clock::sleep(uint64_t us) {
    if (virtual_)
        vnow_ += us;
    else
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void Clock::idle() {
    if (virtual_)
        vnow_ += 1000;
    else
        std::this_thread::sleep_for(std::chrono::microseconds(500));
}

void Clock::doze(uint64_t read_us, uint64_t change_us) {
    if (virtual_ || change_us < read_us + kDozeAtLeastUs) return;
    // An absolute deadline: whatever the caller did since its reading
    // shortens the sleep instead of pushing the wake-up past the change.
    std::this_thread::sleep_until(start_ + std::chrono::microseconds(change_us - kWakeEarlyUs));
}

}  // namespace pc
