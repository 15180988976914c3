// The exposure-sheet reader on any file, and the round trip: a sheet that
// reads is written again, and that file reads back to the same sheet.
#include <cstring>

#include "fuzz_machine.h"
#include "fuzz_screens.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/speed.h"

namespace {

void fresh() {
    sheet_init();
    sheet_header_forget();
    frame_records_init();
    speed_init();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Machine machine;
    machine.m.log.clear();
    static const bool ready = fuzz::main_screen_up() || (__builtin_trap(), false);
    (void)ready;
    fuzz::write_file(machine.drive / "M.XSH", data, size);
    fresh();
    if (!sheet_read("C:\\M")) return 0;
    ExposureSheet first = exposureSheet;
    uint16_t speed = speedPosition;
    if (!sheet_write("C:\\N")) __builtin_trap();
    fresh();
    if (!sheet_read("C:\\N")) __builtin_trap();
    const ExposureSheet& again = exposureSheet;
    if (again.count != first.count || speedPosition != speed ||
        std::memcmp(again.entries, first.entries, sizeof first.entries) != 0 ||
        again.highestFrame != first.highestFrame)
        __builtin_trap();
    return 0;
}
