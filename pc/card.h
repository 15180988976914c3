// The video digitizer card: sixteen ports from its base, a status byte with
// the sync pulses of the video signal, fourteen timing registers, a control
// byte with a serial line into the card's 16-bit control word, and a memory
// of 272 lines of 4-bit samples read out in groups of eight.
//
//   base+0   write: timing register index     read: status
//   base+1   write: timing register value
//   base+8   write: control byte              read: sample bytes (also +9..+11)
//
// Status: bit 0 field pulse, bit 1 line pulse, bit 2 field parity, bit 6
// acquisition running, bit 7 the card's variant. Without a video signal the
// three sync bits stay 0.
#pragma once
#include <array>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/video_source.h"

namespace pc {

class Machine;

class Card {
public:
    static constexpr int kLines = 272;
    static constexpr int kLineGroups = 128;            // sample groups a memory line holds
    static constexpr int kLineSamples = kLineGroups * 8;

    // Control byte bits.
    static constexpr uint8_t kTrigger = 0x01;       // with timing register 4 at kArmed: acquire
    static constexpr uint8_t kReadOut = 0x04;       // clear: the read-out starts over at line 0
    static constexpr uint8_t kSerialClock = 0x10;   // rising edge shifts in the data bit
    static constexpr uint8_t kSerialData = 0x20;
    static constexpr uint8_t kArmed = 0x02;         // timing register 4 while a trigger may come
    // Status bits.
    static constexpr uint8_t kAcquiring = 0x40;
    static constexpr uint8_t kVariantBit = 0x80;
    // The input nibble (control word bits 12-15) of the one input with a camera on it.
    static constexpr uint8_t kCameraInput = 0x4;

    explicit Card(Machine& m);
    ~Card();
    void reset();

    bool present() const { return present_; }
    uint16_t base() const { return base_; }
    bool owns_port(uint16_t port) const { return present_ && uint16_t(port - base_) < 16; }
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t v);

    // The card's variant (status bit 7): variant 1 takes its serial word while
    // control bit 0 is set, variant 0 while it is clear.
    void set_variant(bool one) { variant_ = one; }
    bool variant() const { return variant_; }
    // Puts a source in place of the one the configuration names.
    void set_source(std::unique_ptr<VideoSource> source);
    // What the card said on the console about its source, in order.
    const std::vector<std::string>& notices() const { return notices_; }
    // The program has no use for the card for now: the source lets go of
    // what it holds on the host.
    void standby();

    // As the card holds them (tests and tools).
    uint8_t timing(int index) const { return timing_[size_t(index) % timing_.size()]; }
    uint8_t control() const { return control_; }
    uint16_t control_word() const { return word_; }
    bool acquiring();
    bool has_signal();
    uint8_t sample(int line, int index) const { return memory_[size_t(line) * kLineSamples + size_t(index)]; }
    // A sample as the card's converter makes it from a luma value under the
    // current control word.
    uint8_t quantise(uint8_t luma) const;
    static uint8_t quantise_with(uint8_t luma, uint16_t word);

private:
    VideoSource& source();
    void bus_cycle();
    void control_write(uint8_t v);
    void trigger();
    void finish_acquisition();
    void store_picture();
    uint8_t read_data();

    Machine& m_;
    bool present_ = false;
    uint16_t base_ = 0;
    bool variant_ = false;
    std::unique_ptr<VideoSource> source_;
    void say_no_signal(const std::string& why);
    void console(const std::string& line);
    // What the source has to tell, into the log and onto the console.
    struct Reports : SourceReports {
        Card& card;
        explicit Reports(Card& c) : card(c) {}
        void log(const std::string& line) override;
        void say(const std::string& line) override;
    } reports_{*this};
    std::vector<std::string> said_;    // causes said since the last picture
    std::vector<std::string> notices_;

    std::array<uint8_t, 14> timing_{};
    uint8_t index_ = 0;
    uint8_t control_ = 0;
    uint16_t word_ = 0;            // the control word as last shifted in
    uint64_t last_cycle_us_ = 0;

    // Acquisition: from the trigger until the end of the 272nd stored line.
    bool acquiring_ = false;
    uint64_t done_us_ = 0;
    unsigned sampled_groups_ = 0;  // timing register 1 at the trigger: groups stored a line
    unsigned line_total_ = 0;      // timing register 0 at the trigger: groups a line lasts
    uint16_t word_at_trigger_ = 0;
    bool lost_ = false;            // the source gave no picture: this acquisition never ends
    LumaFrame pending_;

    std::vector<uint8_t> memory_;  // kLines x kLineSamples, one sample a byte
    uint32_t read_pos_ = 0;        // byte of the read-out
};

}  // namespace pc
