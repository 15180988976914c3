// The video signal as the digitizer card's sync separator sees it: 50
// fields a second of 312.5 lines of 64 us, each field opening with its
// vertical sync and a stretch of half-line equalising pulses. All of it is
// a function of the machine's time, so headless runs see the same pulses.
#pragma once
#include <cstdint>

namespace pc::card_signal {

constexpr uint64_t kFieldUs = 20000;
constexpr uint64_t kLineUs = 64;
constexpr uint64_t kFieldPulseUs = 160;     // vertical sync: 2.5 lines
constexpr uint64_t kEqualisingUs = 480;     // half-line pulses up to here
constexpr uint64_t kPulseUs = 4;            // width of a line (or equalising) pulse

// The picture's rows lie on these lines of every field; the lines around
// them carry black.
constexpr int kPictureTopLine = 45;
constexpr int kPictureLines = 200;

// An acquisition stores the lines from the one after the field's first
// whole-line pulse (the line a program triggers on once the equalising
// pulses are over): memory line L holds field line kFirstStoredLine + L.
constexpr int kFirstStoredLine = int((kEqualisingUs + kLineUs - 1) / kLineUs) + 1;

// The active part of a line is 51.2 us: with a line total of 50 sample
// groups (400 samples in 64 us) it holds 320 samples, one a picture column.
constexpr unsigned kPictureLineTotal = 50;

// Status bits of the signal at time t: bit 0 field pulse, bit 1 line pulse,
// bit 2 field parity.
constexpr uint8_t sync_bits(uint64_t t) {
    uint64_t field = t / kFieldUs, pos = t % kFieldUs;
    uint8_t bits = (field & 1) ? 0x04 : 0x00;
    if (pos < kFieldPulseUs) bits |= 0x01;
    uint64_t spacing = pos < kEqualisingUs ? kLineUs / 2 : kLineUs;
    if (pos % spacing < kPulseUs) bits |= 0x02;
    return bits;
}

// When the field that time t lies in began.
constexpr uint64_t field_start(uint64_t t) { return t - t % kFieldUs; }

// The first line start at or after t.
constexpr uint64_t next_line_start(uint64_t t) {
    uint64_t field = t / kFieldUs, pos = t % kFieldUs;
    uint64_t start = (pos + kLineUs - 1) / kLineUs * kLineUs;
    if (start >= kFieldUs) return (field + 1) * kFieldUs;
    return field * kFieldUs + start;
}

// The line of its field that starts at t (a line start).
constexpr int field_line(uint64_t line_start) { return int(line_start % kFieldUs / kLineUs); }

}  // namespace pc::card_signal
