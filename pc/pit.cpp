// Timer channel 2 counts down at 1,193,182 Hz following the machine's clock;
// the speaker sounds its square wave while port 61h enables both the gate
// and the speaker data.
#include "pc/pit.h"

#include <cmath>
#include <cstdio>

#include "pc/machine.h"

namespace pc {

void Pit::reset() {
    port61_ = 0;
    mode_ = 3;
    access_ = 3;
    reload_ = 0;
    low_byte_ = 0;
    loaded_ = false;
    write_low_next_ = read_low_next_ = true;
    latched_ = 0;
    latched_valid_ = false;
    run_us_ = run_start_us_ = 0;
    tone_hz_ = 0;
    tone_start_us_ = 0;
}

uint64_t Pit::elapsed_ticks() {
    uint64_t us = run_us_;
    if (gate()) us += m_.clock.now_us() - run_start_us_;
    return us * 1193182 / 1000000;
}

uint16_t Pit::count() {
    if (!loaded_) return reload_;
    uint64_t n = period(), t = elapsed_ticks();
    switch (mode_) {
        case 2: return uint16_t(n - t % n);
        case 3: {
            // Down by two each tick, twice a period.
            uint64_t half = n / 2 ? n / 2 : 1;
            uint64_t phase = t % n;
            if (phase >= half) phase -= half;
            return uint16_t(n - 2 * phase);
        }
        default: return uint16_t(n - t);  // one-shot: wraps and goes on counting
    }
}

bool Pit::output() {
    if (mode_ == 2 || mode_ == 3) {
        if (!loaded_ || !gate()) return true;
        if (mode_ == 2) return true;
        uint64_t n = period();
        return elapsed_ticks() % n < (n + 1) / 2;
    }
    // One-shot: low from the control word until the count runs out.
    return loaded_ && elapsed_ticks() >= period();
}

void Pit::control(uint8_t v) {
    if ((v >> 6) != 2) return;  // not channel 2 (or a read-back command)
    uint8_t access = (v >> 4) & 3;
    if (access == 0) {
        // Counter latch: the first latch holds until it has been read.
        if (!latched_valid_) {
            latched_ = count();
            latched_valid_ = true;
        }
        return;
    }
    access_ = access;
    mode_ = (v >> 1) & 7;
    if (mode_ >= 6) mode_ -= 4;  // 6 and 7 are aliases of 2 and 3
    write_low_next_ = read_low_next_ = true;
    latched_valid_ = false;
    loaded_ = false;
    run_us_ = 0;
    update_speaker();
}

void Pit::write_count(uint8_t v) {
    switch (access_) {
        case 1: reload_ = v; break;
        case 2: reload_ = uint16_t(v << 8); break;
        default:
            if (write_low_next_) {
                low_byte_ = v;
                write_low_next_ = false;
                return;
            }
            reload_ = uint16_t(low_byte_ | v << 8);
            write_low_next_ = true;
            break;
    }
    loaded_ = true;
    run_us_ = 0;
    run_start_us_ = m_.clock.now_us();
    update_speaker();
}

uint8_t Pit::read_count() {
    uint16_t value = latched_valid_ ? latched_ : count();
    uint8_t byte;
    bool last;
    switch (access_) {
        case 1: byte = uint8_t(value); last = true; break;
        case 2: byte = uint8_t(value >> 8); last = true; break;
        default:
            byte = read_low_next_ ? uint8_t(value) : uint8_t(value >> 8);
            last = !read_low_next_;
            read_low_next_ = !read_low_next_;
            break;
    }
    if (last) latched_valid_ = false;
    return byte;
}

void Pit::set_port61(uint8_t v) {
    bool was_up = gate();
    port61_ = v & 0x0F;
    uint64_t now = m_.clock.now_us();
    if (was_up && !gate()) {
        run_us_ += now - run_start_us_;
    } else if (!was_up && gate()) {
        // The one-shot resumes where it stopped; the periodic modes start over.
        if (mode_ == 2 || mode_ == 3) run_us_ = 0;
        run_start_us_ = now;
    }
    update_speaker();
}

uint8_t Pit::in(uint16_t port) {
    switch (port) {
        case 0x42:
            // Programs read the count in a busy loop: let the time they spend show.
            m_.clock.spin(1);
            return read_count();
        case 0x61: {
            m_.clock.spin(1);
            // Bit 4 toggles with every memory refresh, about each 15 us.
            uint8_t refresh = (m_.clock.now_us() * 1000 / 15085) & 1;
            return uint8_t(port61_ | refresh << 4 | (output() ? 0x20 : 0));
        }
        default: return 0xFF;  // the control port cannot be read
    }
}

void Pit::out(uint16_t port, uint8_t v) {
    switch (port) {
        case 0x42: write_count(v); break;
        case 0x43: control(v); break;
        case 0x61: set_port61(v); break;
        default: break;
    }
}

void Pit::update_speaker() {
    bool sounding = (port61_ & 0x03) == 0x03 && loaded_ && (mode_ == 2 || mode_ == 3);
    double hz = sounding ? kInputHz / period() : 0;
    if (hz == tone_hz_) return;
    uint64_t now = m_.clock.now_us();
    if (tone_hz_ > 0) {
        char line[48];
        snprintf(line, sizeof line, "beep %ld %ld", lround(tone_hz_),
                 lround(double(now - tone_start_us_) / 1000.0));
        m_.log.add(line);
    }
    tone_hz_ = hz;
    tone_start_us_ = now;
    if (m_.frontend()) m_.frontend()->on_tone(m_, hz);
}

}  // namespace pc
