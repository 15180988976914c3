// Placeholder mouse driver: being written.
#include "pc/mouse.h"

#include "pc/machine.h"

namespace pc {

void Mouse::reset_device() {}
void Mouse::int33(REGS& r, const HostRefs*) { r.x.ax = 0; }
void Mouse::host_move(int x, int y) { x_ = x; y_ = y; }
void Mouse::host_button(int, bool) {}
void Mouse::deliver() {}
bool Mouse::installed() const { return m_.config().mouse; }

}  // namespace pc
