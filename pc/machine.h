// One PC: the devices the program talks to, the clock, the event log and the
// front-end that shows it. A test may build as many as it likes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "pc/bios.h"
#include "pc/card.h"
#include "pc/clock.h"
#include "pc/config.h"
#include "pc/cpu.h"
#include "pc/display_watch.h"
#include "pc/dos.h"
#include "pc/ems.h"
#include "pc/event_log.h"
#include "pc/frontend.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/pit.h"
#include "pc/vga.h"

namespace pc {

class Machine {
    Config config_;  // first: the devices read it as they are built

public:
    explicit Machine(const Config& config = Config{});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const Config& config() const { return config_; }
    void set_frontend(Frontend* f) { frontend_ = f; }
    Frontend* frontend() { return frontend_; }

    // Ports.
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);

    // The first megabyte. A000:0000-FFFF is the adapter's window.
    uint8_t read(uint32_t linear);
    void write(uint32_t linear, uint8_t v);
    // Runs of bytes upward from a far pointer, as a string move and a
    // string store make them: each byte read and written in turn, offsets
    // wrapping within the segment.
    void move(FarPtr from, FarPtr to, uint16_t n);
    void fill(FarPtr to, uint8_t v, uint16_t n);
    void write_run(FarPtr to, const uint8_t* bytes, uint16_t n);
    void read_run(FarPtr from, uint8_t* out, uint16_t n);
    uint8_t* ram() { return ram_.data(); }

    // The box of display memory that the program's pointer is drawn in
    // (display_watch.h); linear addresses, 40 bytes a row as the adapter's
    // planar mode has them.
    void watch_display(uint32_t linear, uint16_t rows, uint16_t bytes, uint16_t pitch, DisplayWatchHandler h) {
        watch_.set(linear, rows, bytes, pitch, h);
    }
    void unwatch_display() { watch_.clear(); }
    bool display_watched() const { return watch_.handler() != nullptr; }
    // Off only where a test shows what happens without the guard.
    void set_display_guard(bool on) { guard_on_ = on; }
    static constexpr uint32_t kRamSize = 0x100000;

    void interrupt(int intno, REGS& r, SREGS* s, const HostRefs* refs);

    // An interrupt window: host input comes in, mouse movement reaches the
    // program's handler, a retrace that began is shown.
    void interrupt_window();
    // One input poll by the program (the left button's release counter was read).
    void input_poll();
    // Called whenever the clock may have moved: a new retrace is counted,
    // and once it is over the front-end shows the picture.
    void check_retrace();
    // An input poll found nothing new: the host's processor is given away
    // until the front-end next has input for it.
    void idle();
    uint64_t retraces() const { return retraces_; }
    // The display start the CRTC took at the last retrace: where the
    // monitor's picture of this frame comes from.
    uint16_t frame_start_address() const { return frame_start_address_; }

    // The program's console output: standard output and the event log.
    void console_write(const std::string& text);
    const std::string& console_text() const { return console_; }
    void set_echo_console(bool echo) { echo_console_ = echo; }
    // A line for the user on standard error, also logged (pc::host_notice).
    void notice(const std::string& text);

    [[noreturn]] void power_off(int code);

    // The processor's interrupt flag: while it is clear no interrupt window
    // opens, so the mouse handler waits until the program allows it again.
    void set_interrupts(bool enabled) { interrupts_ = enabled; }
    bool interrupts() const { return interrupts_; }

    Clock clock;
    EventLog log;
    Vga vga;
    Bios bios;
    Dos dos;
    Mouse mouse;
    Keyboard keyboard;
    Ems ems;
    Pit pit;
    Card card;
    Cpu cpu;

private:
    // The time a picture needs before the next retrace to be shown.
    static constexpr uint64_t kPresentRoomUs = 4000;
    // How long before a retrace an idle poll wakes up.
    static constexpr uint64_t kIdleWakeEarlyUs = 500;
    uint8_t read_status(uint16_t port);
    [[gnu::noinline]] void fill_bytes(FarPtr to, uint8_t v, uint16_t n);
    bool guarded(uint32_t linear, uint32_t n) const { return guard_on_ && !in_watch_ && watch_.hits(linear, n); }
    void run_watch(DisplayWatchHandler h, bool away);
    // Runs an access of n bytes upward from linear in display memory; one
    // that touches the watched box, between the watch's take-away and
    // put-back.
    template <typename Access>
    void display_access(uint32_t linear, uint32_t n, Access access);

    Frontend* frontend_ = nullptr;
    std::vector<uint8_t> ram_;
    uint64_t last_frame_ = 0;
    uint64_t retraces_ = 0;
    bool present_due_ = false;
    uint16_t frame_start_address_ = 0;
    bool last_retrace_ = false;  // what the last status read found (real clock)
    std::string console_;
    bool echo_console_ = true;
    bool in_window_ = false;
    bool interrupts_ = true;
    DisplayWatch watch_;
    bool in_watch_ = false;
    bool guard_on_ = true;
};

}  // namespace pc
