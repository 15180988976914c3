// The digitizer for the capture screen, answered by the card itself: it is
// looked for each time the screen is asked for, and it takes its settings
// with every grab.
#include "digitizer/card/card.h"
#include "digitizer/digitizer.h"
#include "pc/pc.h"
#include "shell/alerts.h"

int digitizer_make_ready() {
    if (card_detect()) return kDigitizerReady;
    pc::card_standby();  // no capture screen follows to let the camera go
    return kAlertNoDigitizer;
}

void digitizer_settings(uint8_t, uint8_t) {}

int digitizer_grab(uint8_t level) { return card_grab(0, 0, 0, level, uint16_t(15 - level), 0) == 1 ? 1 : 0; }

void digitizer_read_planes(pc::FarPtr destination, uint8_t depth) { card_read_planes(destination, depth); }

// The card itself needs nothing; the host's camera behind it is let go.
void digitizer_release() { pc::card_standby(); }
