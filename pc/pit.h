// The programmable interval timer's channel 2, port 61h and the speaker.
// Channels 0 and 1 belong to the BIOS and the memory refresh; the program
// never programs them, so only channel 2 is modelled.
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

    // Channel 2 as the hardware has it now.
    uint16_t count();
    bool output();
    double tone_hz() const { return tone_hz_; }

private:
    void control(uint8_t v);
    void write_count(uint8_t v);
    uint8_t read_count();
    void set_port61(uint8_t v);
    bool gate() const { return port61_ & 0x01; }
    uint32_t period() const { return reload_ ? reload_ : 0x10000u; }
    uint64_t elapsed_ticks();
    void update_speaker();

    Machine& m_;
    uint8_t port61_ = 0;             // bits 0-3 as the program wrote them
    uint8_t mode_ = 3, access_ = 3;  // access: 1 low byte, 2 high byte, 3 low then high
    uint16_t reload_ = 0;            // 0 counts as 65536
    uint8_t low_byte_ = 0;           // first half of a two-byte load
    bool loaded_ = false;            // a full count arrived since the control word
    bool write_low_next_ = true, read_low_next_ = true;
    uint16_t latched_ = 0;
    bool latched_valid_ = false;
    uint64_t run_us_ = 0;            // time counted with the gate up before run_start_us_
    uint64_t run_start_us_ = 0;      // when the counter last started with the gate up
    double tone_hz_ = 0;
    uint64_t tone_start_us_ = 0;
};

}  // namespace pc
