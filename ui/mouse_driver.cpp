/*
 * Passes requests to the mouse driver through a register block: the service number goes in AX,
 * arguments go in BX, CX and DX, and answers are read back from the same registers after interrupt
 * 33h. The only program state touched here is the pointer's busy mark.
 */
#include "ui/mouse_driver.h"

#include "pc/pc.h"
#include "ui/pointer.h"

namespace {

pc::REGS call(uint16_t service, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::REGS r{};
    r.x.ax = service;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    pc::int86(0x33, &r, &r);
    return r;
}

}  // namespace

int mdrv_present() { return call(0x00).x.ax == 0xFFFF ? 1 : 0; }

void mdrv_get(MouseState* s) {
    pc::REGS r = call(0x03);
    s->buttons = r.x.bx;
    s->x = int16_t(r.x.cx);
    s->y = int16_t(r.x.dx);
}

void mdrv_set_pos(int16_t x, int16_t y) {
    PointerState& ptr = ptr_state();
    // The old mark is put back rather than cleared, so a caller that had already set it still
    // holds it after the move.
    int16_t was = ptr.busy;
    ptr.busy = 1;
    call(0x04, 0, uint16_t(x), uint16_t(y));
    ptr.busy = was;
}

namespace {

void count_call(uint16_t service, uint16_t button, MouseCount* c) {
    pc::REGS r = call(service, button);
    c->status = r.x.ax;
    c->count = r.x.bx;
    c->x = int16_t(r.x.cx);
    c->y = int16_t(r.x.dx);
}

}  // namespace

void mdrv_presses(uint16_t button, MouseCount* c) { count_call(0x05, button, c); }
void mdrv_releases(uint16_t button, MouseCount* c) { count_call(0x06, button, c); }

void mdrv_set_x_range(int16_t min, int16_t max) { call(0x07, 0, uint16_t(min), uint16_t(max)); }
void mdrv_set_y_range(int16_t min, int16_t max) { call(0x08, 0, uint16_t(min), uint16_t(max)); }

void mdrv_set_handler(void (*handler)(uint16_t, uint16_t, uint16_t, uint16_t)) {
    pc::REGS r{};
    r.x.ax = 0x0C;
    r.x.cx = 1;  // movement
    pc::SREGS s{};
    pc::HostRefs refs;
    // The function pointer travels beside the registers, in refs, because it does not fit in a
    // 16-bit one.
    refs.handler = handler;
    pc::int86x(0x33, &r, &r, &s, &refs);
}

void mdrv_set_page(uint16_t page) { call(0x1D, page); }
