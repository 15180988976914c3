// The driver back-end is not built yet: until it is, this program answers
// as one whose driver file could not be loaded.
#include "digitizer/digitizer.h"

namespace {
constexpr int kNoDriverAlert = 3;
}

int digitizer_make_ready() { return kNoDriverAlert; }
void digitizer_settings(uint8_t, uint8_t) {}
int digitizer_grab(uint8_t) { return 0; }
void digitizer_read_planes(pc::FarPtr, uint8_t) {}
void digitizer_release() {}
