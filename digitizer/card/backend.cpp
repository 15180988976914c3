#include "digitizer/backend.h"
#include "digitizer/card/card.h"

// The card is looked for each time the capture screen is asked for.
int digitizer_backend_start() { return 1; }

void digitizer_backend_power_on() { card_state_init(); }
