// Keyboard status and direct console input without echo.
#include "pc/dos.h"
#include "pc/machine.h"

namespace pc {

int Dos::kbhit() {
    m_.interrupt_window();
    return m_.keyboard.has_key() ? 1 : 0;
}

int Dos::console_char() {
    Keyboard& k = m_.keyboard;
    // The grey keys of the enhanced keyboard (E0h) come as the plain
    // extended keys do: 0, then the scan code.
    if (!k.second_half_ && k.has_key()) {
        uint16_t key = k.peek();
        if ((key & 0xFF) == 0xE0 && key >> 8) {
            k.second_half_ = true;
            return 0;
        }
    }
    return k.console_char();
}

int Dos::getch() {
    for (;;) {
        m_.interrupt_window();
        int c = console_char();
        if (c >= 0) return c;
        m_.idle();
    }
}

}  // namespace pc
