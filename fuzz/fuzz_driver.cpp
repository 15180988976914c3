// Any file as the digitizer driver: loaded, set up, its buffer had, the
// settings sent, a grab and its conversion into a display page. A small
// instruction budget keeps a runaway call short; the bounds that matter
// here are the host's, not the driver's.
#include "digitizer/driver/driver.h"
#include "fuzz_machine.h"
#include "gfx/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Machine machine;
    machine.m.log.clear();
    static const bool ready = (machine.m.cpu.set_call_budget(1'000), true);
    (void)ready;
    fuzz::write_file(machine.drive / "K_CARD.DRV", data, size);
    driver_state_init();
    if (!load_driver()) return 0;
    if (driver_setup(kDriverMode) == 0 && driver_alloc_buffer()) {
        driver_settings(7, 12, -1, -1, 3, 0);
        if (driver_grab() == 0) driver_read_planes(gfx_page_address(1));
        driver_free_buffer();
    }
    // The image stays loaded for the run in the program; here each input
    // gives its memory back (blocks start on a paragraph: the image is its
    // block).
    pc::conv_free(driverImage);
    return 0;
}
