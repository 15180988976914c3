// The card answers its ports from its registers and from the video signal
// at the machine's time. An acquisition triggered in a field stores 272
// lines of that field's picture, the picture the source showed as the field
// began; their samples land in memory once as many lines have passed since
// the trigger. A program held up on its way to the trigger (a busy host
// under a window) thus still gets the same rows a prompt one gets.
#include "pc/card.h"

#include <cerrno>
#include <cstdio>

#include "pc/card_signal.h"
#include "pc/machine.h"

namespace pc {

namespace {
// The word the card holds before the program sends one: the camera input,
// middle levels.
constexpr uint16_t kPowerOnWord = 0x4777;
}  // namespace

Card::Card(Machine& m) : m_(m), memory_(size_t(kLines) * kLineSamples, 0) {}
Card::~Card() = default;

void Card::reset() {
    present_ = m_.config().camera != "none";
    base_ = m_.config().card_port;
    timing_.fill(0);
    index_ = 0;
    control_ = 0;
    word_ = kPowerOnWord;
    acquiring_ = false;
    lost_ = false;
    read_pos_ = 0;
    std::fill(memory_.begin(), memory_.end(), uint8_t(0));
}

void Card::set_source(std::unique_ptr<VideoSource> source) {
    source_ = std::move(source);
    if (source_) source_->report_to(&reports_);
    said_.clear();
}

// What was said stays said: a cause is said once until a picture comes.
void Card::standby() {
    if (source_) source_->release();
}

void Card::Reports::log(const std::string& line) { card.m_.log.add(line); }

VideoSource& Card::source() {
    if (!source_) {
        std::string why;
        source_ = open_video_source(m_.config().camera, &why);
        source_->report_to(&reports_);
        std::string what = source_->description();
        if (!what.empty()) m_.log.add("card source " + what);
        if (!source_->signal()) say_no_signal(why);
    }
    return *source_;
}

// A source without a signal is said once per cause, on the console as well
// as in the log: a user in the window sees neither pulses nor the log. Every
// refusal has a reason, even from a source that cannot tell one.
void Card::say_no_signal(const std::string& why) {
    std::string cause = why.empty() ? source_->trouble() : why;
    if (cause.empty()) cause = m_.config().camera + ": the source gave no picture";
    if (std::find(said_.begin(), said_.end(), cause) != said_.end()) return;
    said_.push_back(cause);
    m_.log.add("card no signal: " + cause);
    console("no video signal: " + cause);
}

void Card::Reports::say(const std::string& line) {
    card.m_.log.add("card " + line);
    card.console(line);
}

void Card::console(const std::string& line) {
    notices_.push_back(line);
    fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

bool Card::has_signal() {
    if ((word_ >> 12) != kCameraInput) return false;
    VideoSource& s = source();
    if (s.signal()) return true;
    say_no_signal("");
    return false;
}

bool Card::acquiring() {
    finish_acquisition();
    return acquiring_;
}

// Each status read is one bus cycle of about a microsecond; the program's
// waits count reads, so the reads must take the time the card's pulses are
// measured in, on the virtual clock and on the real one alike.
void Card::bus_cycle() {
    Clock& clock = m_.clock;
    if (clock.is_virtual()) {
        clock.spin(1);
        return;
    }
    uint64_t due = last_cycle_us_ + 1, now;
    while ((now = clock.now_us()) < due) {
    }
    last_cycle_us_ = now;
}

uint8_t Card::in(uint16_t port) {
    finish_acquisition();
    switch (uint16_t(port - base_)) {
        case 0: {
            bus_cycle();
            uint8_t status = has_signal() ? card_signal::sync_bits(m_.clock.now_us()) : 0;
            if (acquiring()) status |= kAcquiring;
            if (variant_) status |= kVariantBit;
            return status;
        }
        case 8: case 9: case 10: case 11: return read_data();
        default: return 0xFF;
    }
}

void Card::out(uint16_t port, uint8_t v) {
    finish_acquisition();
    switch (uint16_t(port - base_)) {
        case 0: index_ = v; break;
        case 1:
            if (index_ < timing_.size()) timing_[index_] = v;
            break;
        case 8: control_write(v); break;
        default: break;
    }
}

void Card::control_write(uint8_t v) {
    uint8_t old = control_;
    control_ = v;
    bool load_enabled = variant_ ? (v & kTrigger) : !(v & kTrigger);
    if (load_enabled && !(old & kSerialClock) && (v & kSerialClock))
        word_ = uint16_t(word_ >> 1 | ((v & kSerialData) ? 0x8000 : 0));
    if ((v & kTrigger) && timing_[4] == kArmed) trigger();
    if (!(v & kReadOut)) read_pos_ = 0;
}

void Card::trigger() {
    if (acquiring_ && !lost_) return;
    lost_ = false;
    uint64_t now = m_.clock.now_us();
    acquiring_ = true;
    uint64_t t = card_signal::next_line_start(now + 1);
    for (int line = 0; line < kLines; ++line) t = card_signal::next_line_start(t + 1);
    done_us_ = t;
    line_total_ = timing_[0];
    sampled_groups_ = timing_[1];
    word_at_trigger_ = word_;
    if (!has_signal()) return;  // the acquisition waits for a signal that never comes
    // A grab sampled at picture width is one the program keeps; the wider
    // ones only look at the signal.
    bool keeps = line_total_ == card_signal::kPictureLineTotal;
    if (!source().picture(card_signal::field_start(now), keeps, pending_)) {
        lost_ = true;
        say_no_signal("");
        return;
    }
    said_.clear();
}

void Card::finish_acquisition() {
    if (!acquiring_ || lost_ || m_.clock.now_us() < done_us_ || !has_signal()) return;
    store_picture();
    acquiring_ = false;
}

uint8_t Card::quantise(uint8_t luma) const { return quantise_with(luma, word_); }

// The converter's black level follows the control word's two level fields:
// bits 8-11 raise it, bits 4-7 lower it; with 8 and 7 the signal passes as
// it is, its top four bits the sample.
uint8_t Card::quantise_with(uint8_t luma, uint16_t word) {
    int raise = (word >> 8) & 15, lower = (word >> 4) & 15;
    int d = raise - lower - 1;
    int offset = d >= 0 ? d / 2 : -((1 - d) / 2);
    int s = (luma >> 4) + offset;
    return uint8_t(s < 0 ? 0 : s > 15 ? 15 : s);
}

void Card::store_picture() {
    unsigned samples = sampled_groups_ * 8u;
    if (samples > unsigned(kLineSamples)) samples = kLineSamples;
    uint8_t black = quantise_with(0, word_at_trigger_);
    for (int line = 0; line < kLines; ++line) {
        uint8_t* out = &memory_[size_t(line) * kLineSamples];
        int row = card_signal::kFirstStoredLine + line - card_signal::kPictureTopLine;
        bool picture_line = row >= 0 && row < card_signal::kPictureLines;
        for (unsigned x = 0; x < unsigned(kLineSamples); ++x) {
            if (x >= samples || line_total_ == 0) {
                out[x] = 0;
                continue;
            }
            unsigned column = x * card_signal::kPictureLineTotal / line_total_;
            out[x] = picture_line && column < unsigned(LumaFrame::kWidth)
                         ? quantise_with(pending_.at(int(column), row), word_at_trigger_)
                         : black;
        }
    }
}

// Sample bytes come out in order, two samples a byte, high nibble first;
// timing register 0 tells how many groups of four bytes make a line.
uint8_t Card::read_data() {
    if (!(control_ & kReadOut) || timing_[0] == 0) return 0xFF;
    uint32_t line_bytes = uint32_t(timing_[0]) * 4;
    uint32_t line = read_pos_ / line_bytes % kLines, in_line = read_pos_ % line_bytes;
    ++read_pos_;
    uint32_t index = in_line * 2;
    if (index + 1 >= uint32_t(kLineSamples)) return 0;
    const uint8_t* s = &memory_[size_t(line) * kLineSamples + index];
    return uint8_t(s[0] << 4 | s[1]);
}

}  // namespace pc
