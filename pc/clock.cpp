#include "pc/clock.h"

#include <thread>

namespace pc {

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

bool Clock::in_retrace() {
    uint64_t t = now_us();
    uint64_t frame = t * 70 / kFrameNum;
    uint64_t frame_start = (frame * kFrameNum + 69) / 70;
    return t - frame_start < 600;
}

}  // namespace pc
