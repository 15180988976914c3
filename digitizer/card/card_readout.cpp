// The card's memory into display planes. A line of the card is read in
// groups of four bytes, eight 4-bit samples, high nibble first; the top bits
// of each sample, inverted, become the pixel's colour bits, so that white
// is colour 0.
#include "digitizer/card/card.h"
#include "digitizer/card/card_ports.h"
#include "gfx/regs.h"
#include "pc/pc.h"

namespace {

constexpr uint8_t kWideLineGroups = 82;    // timing register 0 at read-out: groups and line end
constexpr uint8_t kNarrowLineGroups = 41;
constexpr int kNarrowGroups = 40;
constexpr int kSkippedLines = 36;          // above and below the 200 lines of the picture
constexpr int kPictureLines = 200;

// The display byte of one sample bit: bit 7 - k is the inverse of `bit` of pixel k.
uint8_t plane_byte(const uint8_t group[4], uint8_t bit) {
    uint8_t out = 0;
    for (int k = 0; k < 8; ++k) {
        uint8_t pixel = (k & 1) ? (group[k / 2] & 0x0F) : uint8_t(group[k / 2] >> 4);
        if (!(pixel & bit)) out = uint8_t(out | 0x80 >> k);
    }
    return out;
}

void select_planes(uint8_t mask) {
    pc::outp(kSeqPort, kSeqMapMask);
    pc::outp(uint16_t(kSeqPort + 1), mask);
}

void skip_lines(int lines) {
    uint8_t group[4];
    for (int line = 0; line < lines; ++line) {
        for (int g = 0; g < kNarrowGroups; ++g) card_read_group(group);
        card_line_end();
    }
}

}  // namespace

void card_start_readout(uint16_t wide) {
    card_control = kCardAlways | kCardReadOut;
    pc::outp(uint16_t(card_port + kCardIndex), 0);
    pc::outp(uint16_t(card_port + kCardValue), wide ? kWideLineGroups : kNarrowLineGroups);
    pc::outp(uint16_t(card_port + kCardControl), uint8_t(card_control & kCardKeptOnReset));
    (void)pc::inpw(uint16_t(card_port + kCardControl));
    pc::outp(uint16_t(card_port + kCardControl), card_control);
}

void card_read_group(uint8_t buffer[4]) {
    uint16_t first = pc::inpw(uint16_t(card_port + kCardControl));
    uint16_t second = pc::inpw(uint16_t(card_port + kCardSecondHalf));
    buffer[0] = uint8_t(first);
    buffer[1] = uint8_t(first >> 8);
    buffer[2] = uint8_t(second);
    buffer[3] = uint8_t(second >> 8);
}

void card_line_end() {
    (void)pc::inp(uint16_t(card_port + kCardControl));
    (void)pc::inp(uint16_t(card_port + kCardSecondHalf));
    (void)pc::inp(uint16_t(card_port + kCardControl));
    (void)pc::inp(uint16_t(card_port + kCardSecondHalf));
}

void card_end_readout() { pc::outp(uint16_t(card_port + kCardControl), uint8_t(card_control & kCardKeptOnReset)); }

void card_read_planes(pc::FarPtr destination, uint16_t depth) {
    uint8_t m1 = uint8_t(1 << (depth - 1)), m2 = uint8_t(m1 >> 1), m3 = uint8_t(m1 >> 2);
    card_start_readout(0);
    skip_lines(kSkippedLines);
    uint8_t group[4];
    for (int line = 0; line < kPictureLines; ++line) {
        for (int g = 0; g < kNarrowGroups; ++g) {
            card_read_group(group);
            select_planes(m1);
            pc::pokeb(destination, plane_byte(group, 0x08));
            if (depth > 1) {
                select_planes(m2);
                pc::pokeb(destination, plane_byte(group, 0x04));
            }
            if (depth > 2) {
                select_planes(m3);
                pc::pokeb(destination, plane_byte(group, 0x02));
            }
            destination = destination + 1;
        }
        card_line_end();
    }
    skip_lines(kSkippedLines);
    card_end_readout();
    gfx_set_map_mask(kMapMaskAll);
}
