/*
 * Programs timer channel 2 with a tone's divisor, then opens the speaker gate for a blocking
 * delay.
 */
#include "movie/beep.h"

#include <cstdint>

#include "pc/pc.h"

namespace {
constexpr uint32_t kTimerHz = 1193182;
constexpr uint32_t kBeepHz = 220;
constexpr unsigned kBeepMs = 250;
constexpr uint16_t kPitControl = 0x43, kPitChannel2 = 0x42, kSpeakerPort = 0x61;
constexpr uint8_t kChannel2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3, binary
constexpr uint8_t kGateAndSpeaker = 0x03;      // port 61h: timer 2 gate, speaker data
}  // namespace

void refusal_beep() { speaker_beep(kBeepHz, kBeepMs); }

void speaker_beep(uint16_t hz, unsigned ms) {
    // 220 Hz gives 5423 (0x152F), sent as 0x2F then 0x15; hz must be at least 19 for the divisor
    // to fit 16 bits.
    const uint16_t count = uint16_t(kTimerHz / hz);
    pc::outp(kPitControl, kChannel2SquareWave);
    pc::outp(kPitChannel2, uint8_t(count & 0xFF));
    pc::outp(kPitChannel2, uint8_t(count >> 8));
    // Port 61h is read back first so its other bits keep their state.
    pc::outp(kSpeakerPort, uint8_t(pc::inp(kSpeakerPort) | kGateAndSpeaker));
    pc::dos_delay(ms);
    pc::outp(kSpeakerPort, uint8_t(pc::inp(kSpeakerPort) & ~kGateAndSpeaker));
}
