// Placeholder timer and speaker: being written.
#include "pc/pit.h"

#include "pc/machine.h"

namespace pc {

void Pit::reset() {}
uint8_t Pit::in(uint16_t) { return 0; }
void Pit::out(uint16_t, uint8_t) {}
void Pit::update_speaker() {}

}  // namespace pc
