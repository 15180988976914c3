// The programmable interval timer's channel 2, port 61h and the speaker.
#pragma once
#include <cstdint>

namespace pc {

class Machine;

class Pit {
public:
    static constexpr double kInputHz = 1193182.0;
    explicit Pit(Machine& m) : m_(m) {}
    void reset();
    bool owns_port(uint16_t port) const { return port == 0x42 || port == 0x43 || port == 0x61; }
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t v);

private:
    void update_speaker();
    Machine& m_;
    uint8_t port61_ = 0;
    uint8_t mode_ = 0, access_ = 3;
    uint16_t reload_ = 0;
    bool write_low_next_ = true, read_low_next_ = true;
    uint16_t latched_ = 0;
    bool latched_valid_ = false;
    uint64_t load_time_us_ = 0;
    double tone_hz_ = 0;
    uint64_t tone_start_us_ = 0;
};

}  // namespace pc
