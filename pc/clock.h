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
    // A poll read the clock at `read_us` and can see no change before
    // `change_us`: on the real clock the host sleeps until shortly before
    // it, so that waiting costs no processor. Both times come from one
    // reading: with a second one the sleep could run past a change the
    // first reading just missed. Virtual time never moves here.
    void doze(uint64_t read_us, uint64_t change_us);

    // 70 Hz refresh of modes 0Dh and 13h.
    static constexpr uint64_t kFrameNum = 1000000;  // frame index = now * 70 / 1e6
    static constexpr uint64_t kRetraceUs = 600;     // the first 600 us of each frame
    uint64_t frame_index() { return frame_of(now_us()); }
    bool in_retrace() { return in_retrace_at(now_us()); }  // vertical retrace

    static uint64_t frame_of(uint64_t t) { return t * 70 / kFrameNum; }
    static uint64_t frame_start(uint64_t frame) { return (frame * kFrameNum + 69) / 70; }
    static bool in_retrace_at(uint64_t t) { return t - frame_start(frame_of(t)) < kRetraceUs; }
    // When the retrace after time t begins.
    static uint64_t next_retrace(uint64_t t) { return frame_start(frame_of(t) + 1); }

private:
    bool virtual_;
    uint64_t vnow_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace pc
