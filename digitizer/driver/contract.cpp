// The digitizer for the capture screen, answered through the driver file
// loaded at start: mode 1 and its buffer are had for each capture screen,
// the settings go to the driver as they change.
#include "digitizer/digitizer.h"
#include "digitizer/driver/driver.h"
#include "pc/pc.h"
#include "shell/alerts.h"

namespace {
constexpr int16_t kUnchanged = -1;
constexpr int16_t kSettingB = 12;
}  // namespace

int digitizer_make_ready() {
    if (driverImage.is_null()) return kAlertNoDriver;
    // Setting the mode up looks at the card (and so takes its camera); no
    // capture screen follows a refusal to let the camera go.
    int refusal = driver_setup(kDriverMode) == 1 ? kAlertNoDigitizer : !driver_alloc_buffer() ? kAlertNoMemory : 0;
    if (!refusal) return kDigitizerReady;
    pc::card_standby();
    return refusal;
}

void digitizer_settings(uint8_t level, uint8_t depth) {
    driver_settings(level, kSettingB, kUnchanged, kUnchanged, depth, 0);
}

int digitizer_grab(uint8_t) { return driver_grab() == 0 ? 1 : 0; }

// The driver holds the depth its picture was taken with.
void digitizer_read_planes(pc::FarPtr destination, uint8_t) { driver_read_planes(destination); }

// The host's camera behind the card the driver reaches is let go as well.
void digitizer_release() {
    driver_free_buffer();
    pc::card_standby();
}
