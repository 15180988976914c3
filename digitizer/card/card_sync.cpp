// Synchronisation with the video signal. Every wait is a busy poll of the
// status port bounded by a number of reads; timer channel 2, latched and
// read, is the only clock.
#include "digitizer/card/card.h"
#include "digitizer/card/card_ports.h"
#include "pc/pc.h"

namespace {

constexpr uint16_t kTimerControl = 0x43, kTimerChannel2 = 0x42, kTimerGatePort = 0x61;
constexpr uint8_t kTimerOneShot = 0xB0;   // channel 2, low then high byte, mode 0, 16-bit count
constexpr uint8_t kTimerLatch = 0x80;     // channel 2 counter latch
constexpr uint8_t kTimerGate = 0x01;

constexpr uint32_t kFieldSyncBudget = 65536;
constexpr uint32_t kAcquireBudget = 65535;
constexpr uint32_t kPulseCheckBudget = 32767;
constexpr uint16_t kMinFieldTicks = 700;  // the card of variant 1 needs this long after its word
constexpr uint16_t kFullLineTicks = 48;   // a line pulse this long after the last one begins a full line
constexpr int kLinesAfterTrigger = 26;

void timer_start() {
    pc::outp(kTimerControl, kTimerOneShot);
    pc::outp(kTimerChannel2, 0xFF);
    pc::outp(kTimerChannel2, 0xFF);
    pc::outp(kTimerGatePort, uint8_t(pc::inp(kTimerGatePort) | kTimerGate));
}

uint16_t timer_latch() {
    pc::outp(kTimerControl, kTimerLatch);
    uint8_t low = pc::inp(kTimerChannel2);
    uint8_t high = pc::inp(kTimerChannel2);
    return uint16_t(low | high << 8);
}

// Reads the status while its `bit` is `set`; false once the budget's reads
// are spent. *status: the last read.
bool wait_while(uint8_t bit, bool set, uint32_t& budget, uint8_t* status) {
    for (;;) {
        if (budget == 0) return false;
        --budget;
        *status = pc::inp(card_port);
        if (((*status & bit) != 0) != set) return true;
    }
}

// The next rising edge of a status bit: it goes to 0, then comes back.
bool wait_rising(uint8_t bit, uint32_t& budget, uint8_t* status) {
    return wait_while(bit, true, budget, status) && wait_while(bit, false, budget, status);
}

void shift_control_word(uint8_t value) {
    for (int i = 0; i < 16; ++i) {
        uint8_t v = uint8_t(value | ((card_control_word >> i) & 1 ? kCardSerialData : 0));
        pc::outp(uint16_t(card_port + kCardControl), v);
        pc::outp(uint16_t(card_port + kCardControl), uint8_t(v | kCardSerialClock));
    }
}

void write_timing(uint8_t index, uint8_t value) {
    pc::outp(uint16_t(card_port + kCardIndex), index);
    pc::outp(uint16_t(card_port + kCardValue), value);
}

}  // namespace

void card_load_timing(const uint8_t table[14]) {
    pc::outp(uint16_t(card_port + kCardControl), card_control);
    for (uint8_t i = 0; i < 14; ++i) write_timing(i, table[i]);
}

int16_t card_field_sync(uint8_t variant) {
    timer_start();
    // The variant 1 card takes its word with the trigger line raised.
    shift_control_word(variant ? uint8_t(card_control + 1) : card_control);
    uint32_t budget = kFieldSyncBudget;
    for (;;) {
        uint8_t status;
        if (!wait_rising(kCardFieldPulse, budget, &status)) return -1;
        int16_t parity = int16_t(status & kCardFieldParity);
        if (!variant) return parity;
        uint16_t elapsed = uint16_t(0xFFFF - timer_latch());
        if (elapsed >= kMinFieldTicks) return parity;
    }
}

int16_t card_grab_sync(uint8_t variant, uint16_t field) {
    int16_t s = card_field_sync(variant);
    if (s == -1) s = card_field_sync(variant);
    if (s == -1) return -1;
    if (variant) {
        if ((s != 0) == (field != 0)) card_field_sync(variant);
    } else if (s == 0 && field != 0) {
        card_field_sync(variant);
    }
    return card_acquire();
}

int16_t card_acquire() {
    uint32_t budget = kAcquireBudget;
    uint8_t status;
    auto fail = [] {
        pc::enable_interrupts();
        return int16_t(-1);
    };
    timer_start();
    if (!wait_while(kCardFieldPulse, true, budget, &status)) return fail();
    // From the field pulse to well after the trigger nothing may come between
    // the card's lines and this count.
    pc::disable_interrupts();
    if (!wait_while(kCardLinePulse, false, budget, &status)) return fail();
    uint16_t t = timer_latch();
    for (;;) {
        // Half-line equalising pulses follow the field pulse; the first full
        // line is the one the trigger goes on.
        if (!wait_rising(kCardLinePulse, budget, &status)) return fail();
        uint16_t t2 = timer_latch();
        if (uint16_t(t - t2) >= kFullLineTicks) break;
        t = t2;
    }
    write_timing(4, 2);
    pc::outp(uint16_t(card_port + kCardControl), uint8_t(card_control | kCardTrigger));
    for (int i = 0; i < kLinesAfterTrigger; ++i)
        if (!wait_rising(kCardLinePulse, budget, &status)) break;
    write_timing(4, 0x23);
    pc::enable_interrupts();
    if (!wait_while(kCardAcquiring, true, budget, &status)) return fail();
    pc::outp(uint16_t(card_port + kCardControl), uint8_t(card_control & ~kCardTrigger));
    pc::outp(kTimerGatePort, uint8_t(pc::inp(kTimerGatePort) & ~kTimerGate));
    return 0;
}

int16_t card_pulse_check() {
    uint32_t budget = kPulseCheckBudget;
    uint8_t status;
    if (!wait_rising(kCardFieldPulse, budget, &status)) return -1;
    return int16_t(status & kCardFieldParity);
}
