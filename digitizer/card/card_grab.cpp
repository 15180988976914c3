// The card's state, finding the card, and one grab.
#include "digitizer/card/card.h"
#include "digitizer/card/card_ports.h"
#include "pc/pc.h"

uint16_t card_port = 0x310;
uint16_t card_control_word = 0x4777;
uint8_t card_control = 0x08;
uint8_t card_variant = 0;

const uint8_t kCardWideTiming[14] = {0x64, 0x51, 0x51, 0x11, 0x23, 0x00, 0x22,
                                     0x23, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00};
const uint8_t kCardNarrowTiming[14] = {0x32, 0x28, 0x28, 0x11, 0x23, 0x00, 0x22,
                                       0x23, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00};

namespace {

constexpr uint16_t kCardPorts[4] = {0x200, 0x210, 0x300, 0x310};
// The input selector in bits 12-15 of the control word, for inputs 0..3.
constexpr uint16_t kInputSelect[4] = {0x4, 0xC, 0xA, 0x9};
constexpr int kCardLines = 272;
constexpr int kWideGroups = 81;
constexpr uint16_t kDetectSetting = 10;

// The probe grab: wide timing with the read-out bit up, the plain
// synchronisation whichever card this is.
int16_t card_probe() {
    card_control = kCardAlways | kCardReadOut;
    card_load_timing(kCardWideTiming);
    return card_grab_sync(0, 0);
}

}  // namespace

void card_state_init() {
    card_port = 0x310;
    card_control_word = 0x4777;
    card_control = 0x08;
    card_variant = 0;
}

uint16_t card_grab(uint16_t input, uint16_t field, uint16_t b, uint16_t c, uint16_t d, uint16_t wide) {
    if (input > 3) return 2;
    card_control_word = uint16_t(kInputSelect[input] << 12 | ((15 - c) & 15) << 8 | ((15 - d) & 15) << 4 |
                                 ((15 - b) & 15));
    card_control = kCardAlways;
    if (wide) {
        card_load_timing(kCardWideTiming);
        card_control = uint8_t(card_control & ~kCardNarrow);
    } else {
        card_load_timing(kCardNarrowTiming);
        card_control = uint8_t(card_control | kCardNarrow | kCardReadOut);
    }
    return card_grab_sync(card_variant, field) == 0 ? 1 : 0;
}

uint16_t card_detect() {
    bool found = false;
    for (uint16_t port : kCardPorts) {
        card_port = port;
        if (card_pulse_check() != -1 && card_probe() != -1) {
            found = true;
            break;
        }
    }
    if (!found) return 0;
    card_variant = (pc::inp(card_port) & kCardVariantBit) ? 1 : 0;
    card_grab(0, 0, kDetectSetting, kDetectSetting, kDetectSetting, 1);
    // Empty the card's memory of whatever the probe left in it.
    uint8_t group[4];
    card_start_readout(1);
    for (int line = 0; line < kCardLines; ++line) {
        for (int g = 0; g < kWideGroups; ++g) card_read_group(group);
        card_line_end();
    }
    card_end_readout();
    return card_port;
}
