// Placeholder keyboard: being written.
#include "pc/keyboard.h"

namespace pc {

void Keyboard::push(uint8_t ch, uint8_t scan) { buf_.push_back(uint16_t(scan << 8 | ch)); }
uint16_t Keyboard::peek() const { return buf_.empty() ? 0 : buf_.front(); }
uint16_t Keyboard::pop() {
    if (buf_.empty()) return 0;
    uint16_t k = buf_.front();
    buf_.pop_front();
    return k;
}
bool Keyboard::codes_for(const char*, uint8_t*, uint8_t*) { return false; }

}  // namespace pc
