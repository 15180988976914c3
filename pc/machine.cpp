#include "pc/machine.h"

#include <algorithm>
#include <cstdio>

namespace pc {

Machine::Machine(const Config& config)
    : config_(config), clock(config.headless), bios(*this), dos(*this), mouse(*this), ems(*this),
      pit(*this), card(*this), cpu(*this), ram_(kRamSize, 0) {
    vga.attach_clock(&clock);
    bios.reset();
    dos.reset();
    mouse.reset_device();
    ems.reset(config_.ems_pages);
    pit.reset();
    card.reset();
}

Machine::~Machine() = default;

uint8_t Machine::in(uint16_t port) {
    if (config_.port_windows) interrupt_window();
    if (!card.owns_port(port)) card.other_port();
    if (vga.owns_port(port)) {
        if (port == 0x3DA || port == 0x3BA) return read_status(port);
        return vga.in(port);
    }
    if (pit.owns_port(port)) return pit.in(port);
    if (card.owns_port(port)) return card.in(port);
    return 0xFF;
}

uint8_t Machine::read_status(uint16_t port) {
    // A program reading the status port is waiting for the beam.
    if (clock.is_virtual()) {
        clock.spin(50);
        check_retrace();
        interrupt_window();
        return vga.in(port);
    }
    check_retrace();
    interrupt_window();
    // One reading of the clock gives both the bit and how long it cannot change.
    uint64_t t = clock.now_us();
    bool retrace = Clock::in_retrace_at(t);
    uint8_t status = vga.input_status(retrace);
    // A read that finds the beam as the last one did is a program waiting
    // for it; the first read after the change ends the wait and is answered
    // at once, for the program has work to do before the next retrace.
    if (!retrace && !last_retrace_) clock.doze(t, Clock::next_retrace(t));
    last_retrace_ = retrace;
    return status;
}

void Machine::out(uint16_t port, uint8_t value) {
    if (config_.port_windows) interrupt_window();
    if (!card.owns_port(port)) card.other_port();
    if (vga.owns_port(port)) {
        vga.out(port, value);
        return;
    }
    if (pit.owns_port(port)) {
        pit.out(port, value);
        return;
    }
    if (card.owns_port(port)) card.out(port, value);
}

void Machine::run_watch(DisplayWatchHandler h, bool away) {
    Vga::Registers kept = vga.registers();
    vga.set_rest_registers();
    in_watch_ = true;
    h(away);
    in_watch_ = false;
    vga.set_registers(kept);
}

template <typename Access>
void Machine::display_access(uint32_t linear, uint32_t n, Access access) {
    if (!guarded(linear, n)) return access();
    // The handler takes the watch away with what it drew; keep it for the
    // put-back.
    DisplayWatchHandler h = watch_.handler();
    run_watch(h, true);
    access();
    run_watch(h, false);
}

uint8_t Machine::read(uint32_t linear) {
    linear &= 0xFFFFF;
    if (linear >= 0xA0000 && linear < 0xB0000) {
        uint8_t v = 0;
        display_access(linear, 1, [&] { v = vga.read(uint16_t(linear - 0xA0000)); });
        return v;
    }
    return ram_[linear];
}

void Machine::write(uint32_t linear, uint8_t v) {
    linear &= 0xFFFFF;
    if (linear >= 0xA0000 && linear < 0xB0000) {
        display_access(linear, 1, [&] { vga.write(uint16_t(linear - 0xA0000), v); });
        return;
    }
    if (linear >= 0xC0000 && !(linear >= uint32_t(Ems::kFrameSeg) << 4 &&
                               linear < (uint32_t(Ems::kFrameSeg) << 4) + 0x10000))
        return;  // ROM and empty space above the adapter (the page frame is RAM)
    ram_[linear] = v;
}

namespace {

// The run's offset in the adapter's window when all of it lies there
// without wrapping round its segment.
bool in_window(FarPtr p, uint16_t n, uint16_t* offset) {
    uint32_t linear = p.linear() & 0xFFFFF;
    if (uint32_t(p.off) + n > 0x10000 || linear < 0xA0000 || linear + n > 0xB0000) return false;
    *offset = uint16_t(linear - 0xA0000);
    return true;
}

}  // namespace

void Machine::move(FarPtr from, FarPtr to, uint16_t n) {
    uint16_t src, dst;
    if (in_window(from, n, &src) && in_window(to, n, &dst)) {
        // The watch is one box in one window: a move touches it from either end.
        uint32_t touched = guarded(from.linear() & 0xFFFFF, n) ? from.linear() & 0xFFFFF : to.linear() & 0xFFFFF;
        display_access(touched, n, [&] { vga.move(dst, src, n); });
        return;
    }
    for (uint16_t i = 0; i < n; ++i) write((to + i).linear(), read((from + i).linear()));
}

void Machine::fill(FarPtr to, uint8_t v, uint16_t n) {
    uint16_t dst;
    if (in_window(to, n, &dst)) {
        display_access(to.linear() & 0xFFFFF, n, [&] { vga.fill(dst, v, n); });
        return;
    }
    fill_bytes(to, v, n);
}

// Out of line, so that the adapter's short runs (a picture's rows are many)
// do not pay for the loop's set-up.
void Machine::fill_bytes(FarPtr to, uint8_t v, uint16_t n) {
    for (uint16_t i = 0; i < n; ++i) write((to + i).linear(), v);
}

void Machine::write_run(FarPtr to, const uint8_t* bytes, uint16_t n) {
    uint16_t dst;
    if (in_window(to, n, &dst)) {
        display_access(to.linear() & 0xFFFFF, n, [&] { vga.write_run(dst, bytes, n); });
        return;
    }
    for (uint16_t i = 0; i < n; ++i) write((to + i).linear(), bytes[i]);
}

void Machine::read_run(FarPtr from, uint8_t* out, uint16_t n) {
    uint16_t src;
    if (in_window(from, n, &src)) {
        display_access(from.linear() & 0xFFFFF, n, [&] { vga.read_run(src, out, n); });
        return;
    }
    for (uint16_t i = 0; i < n; ++i) out[i] = read((from + i).linear());
}

void Machine::interrupt(int intno, REGS& r, SREGS* s, const HostRefs* refs) {
    (void)s;
    switch (intno) {
        case 0x10: bios.int10(r, refs); break;
        case 0x11: bios.int11(r); break;
        case 0x13: bios.int13(r); break;
        case 0x16: bios.int16(r); break;
        case 0x1A: bios.int1a(r); break;
        case 0x33:
            interrupt_window();
            if (config_.mouse) mouse.int33(r, refs);
            break;
        case 0x67:
            if (ems.installed()) ems.int67(r);
            break;
        default: break;
    }
}

void Machine::interrupt_window() {
    if (in_window_ || !interrupts_) return;
    in_window_ = true;
    check_retrace();
    if (frontend_) frontend_->on_window(*this);
    mouse.deliver();
    in_window_ = false;
}

void Machine::input_poll() {
    if (frontend_) frontend_->on_poll(*this);
}

void Machine::check_retrace() {
    uint64_t t = clock.now_us();
    uint64_t frame = Clock::frame_of(t);
    if (frame != last_frame_) {
        last_frame_ = frame;
        ++retraces_;
        present_due_ = true;
        frame_start_address_ = vga.start_address();
        if (frontend_) frontend_->on_retrace(*this);
    }
    // Showing the picture takes the host a millisecond or two: never inside
    // the retrace, which a program may be timing, nor just before the next.
    if (present_due_ && !Clock::in_retrace_at(t) && Clock::next_retrace(t) - t >= kPresentRoomUs) {
        present_due_ = false;
        if (frontend_) frontend_->on_present(*this);
    }
}

void Machine::idle() {
    uint64_t due = frontend_ && !clock.is_virtual() ? frontend_->input_due_us(*this) : 0;
    if (due == 0) {
        clock.idle();
        return;
    }
    // Never past the start of a retrace: the program may be about to wait for it.
    uint64_t now = clock.now_us();
    due = std::min(due, Clock::next_retrace(now) - kIdleWakeEarlyUs);
    if (due > now) clock.sleep(due - now);
}

void Machine::console_write(const std::string& text) {
    console_ += text;
    log.add("console " + EventLog::quote(text));
    if (echo_console_) {
        fwrite(text.data(), 1, text.size(), stdout);
        fflush(stdout);
    }
}

void Machine::notice(const std::string& text) {
    log.add("notice " + text);
    fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
}

void Machine::power_off(int code) {
    log.add("exit " + std::to_string(code));
    if (frontend_) frontend_->on_power_off(*this, code);
    throw Halt{code};
}

}  // namespace pc
