// The PC speaker's beeps. The refusal beep (220 Hz for 250 ms) sounds when
// the list refuses an edit; other screens give shorter signals of their own.
#pragma once
#include <cstdint>

void refusal_beep();
// The speaker at hz for ms milliseconds; the program waits meanwhile.
void speaker_beep(uint16_t hz, unsigned ms);
