// Machine time. Interactive runs follow the real clock; headless runs use a
// virtual clock that moves only when the program waits, so that every run of
// a script is the same.
#pragma once
#include <chrono>
#include <cstdint>

namespace pc {

class Clock {
public:
    explicit Clock(bool virtual_time);

    bool is_virtual() const { return virtual_; }
    uint64_t now_us();

    // The program is spinning on something time-dependent (a status port,
    // the tick count): virtual time moves on by us, real time flows anyway.
    void spin(uint64_t us);
    // The program waits for us (delay): virtual time jumps, real time sleeps.
    void sleep(uint64_t us);
    // Nothing happened at an input poll: give the processor away briefly.
    void idle();

    // 70 Hz refresh of modes 0Dh and 13h.
    static constexpr uint64_t kFrameNum = 1000000;  // frame index = now * 70 / 1e6
    uint64_t frame_index() { return now_us() * 70 / kFrameNum; }
    bool in_retrace();  // vertical retrace: the first 600 us of each frame

private:
    bool virtual_;
    uint64_t vnow_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace pc
