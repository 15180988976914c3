// The card's ports, relative to its base, and its bits.
#pragma once
#include <cstdint>

constexpr uint16_t kCardIndex = 0;      // write: timing register index; read: status
constexpr uint16_t kCardValue = 1;      // write: timing register value
constexpr uint16_t kCardControl = 8;    // write: control byte; read: first half of a sample group
constexpr uint16_t kCardSecondHalf = 10;  // read: second half of a sample group

// Status bits.
constexpr uint8_t kCardFieldPulse = 0x01;
constexpr uint8_t kCardLinePulse = 0x02;
constexpr uint8_t kCardFieldParity = 0x04;
constexpr uint8_t kCardAcquiring = 0x40;
constexpr uint8_t kCardVariantBit = 0x80;

// Control byte bits.
constexpr uint8_t kCardTrigger = 0x01;
constexpr uint8_t kCardNarrow = 0x02;
constexpr uint8_t kCardReadOut = 0x04;   // also set with narrow timing and for the probe
constexpr uint8_t kCardAlways = 0x08;
constexpr uint8_t kCardSerialClock = 0x10;
constexpr uint8_t kCardSerialData = 0x20;
constexpr uint8_t kCardKeptOnReset = 0x80;
