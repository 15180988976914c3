// The picture reader on any file: the header alone, then the whole picture
// into a display page, as a frame and as a four-plane picture.
#include "fuzz_machine.h"
#include "fuzz_screens.h"
#include "gfx/bitmap.h"
#include "iff/picture.h"
#include "shell/geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Machine machine;
    machine.m.log.clear();
    static const bool ready = fuzz::main_screen_up() || (__builtin_trap(), false);
    (void)ready;
    fuzz::write_file(machine.drive / "P.PIC", data, size);
    BitMap page{40, 200, 0, 3, 0, {gfx_page_address(2)}};
    for (uint16_t planes : {3, 4}) {
        picture_header_init();
        if (read_picture("C:\\P.PIC", 1, &page, planes)) read_picture("C:\\P.PIC", 0, &page, planes);
    }
    return 0;
}
