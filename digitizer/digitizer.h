// What the main screen and the capture screen ask of the digitizer. Both
// programs call these; each links the back-end that answers them (the card
// driven through its ports, or the loadable driver file).
//
// The digitizer delivers a grey picture; a grab keeps 1, 2 or 3 of its bits
// a pixel (the depth) as bit planes of a 320 x 200 display page, the
// brightest grey as colour 0.
#pragma once
#include <cstdint>

#include "pc/types.h"

// digitizer_make_ready's answer when the capture screen may open.
constexpr int kDigitizerReady = -1;

// Before the capture screen opens: kDigitizerReady, or the number of the
// error alert the main screen shows instead (4: no digitizer answers; the
// driver back-end also 3, no driver file, and 0, no memory).
int digitizer_make_ready();

// The capture screen's level (0..15) or depth (1..3) changed. The card
// back-end passes its settings with every grab instead.
void digitizer_settings(uint8_t level, uint8_t depth);

// One picture at the given level: 1 taken, 0 when the digitizer has no
// picture to give (error alert 5).
int digitizer_grab(uint8_t level);

// The picture last grabbed, as `depth` planes of the page whose first plane
// pointer is destination (40 bytes a row).
void digitizer_read_planes(pc::FarPtr destination, uint8_t depth);

// After the capture screen has closed.
void digitizer_release();
