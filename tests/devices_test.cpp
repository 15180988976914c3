// The mouse driver, keyboard, expanded-memory manager and timer channel 2 as
// the program's input poll, frame store, card timing and beep rely on them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/pc.h"

namespace {

// Drives the emulated PC the way a DOS program would: interrupt 0x33 for the mouse, 0x67 for
// expanded memory, and ports 0x42, 0x43 and 0x61 for timer channel 2 and the speaker, while the
// keyboard is called directly. Each fixture owns its own machine, so device state does not carry
// over between tests. Host input enters through host_move, host_button and press, and results are
// read from registers, emulated RAM, the clock, the log or the Recorder. The mouse handler reports
// through globals that MouseTest resets before every test.
pc::Config headless(int ems_pages = 2048, bool mouse = true) {
    pc::Config c;
    c.headless = true;
    c.ems_pages = ems_pages;
    c.mouse = mouse;
    return c;
}

pc::REGS regs(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    pc::REGS r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    return r;
}

// Keeps tone reports in the order they came; a report of 0 Hz marks the sound stopping.
struct Recorder : pc::Frontend {
    int polls = 0;
    std::vector<double> tones;
    void on_poll(pc::Machine&) override { ++polls; }
    void on_tone(pc::Machine&, double hz) override { tones.push_back(hz); }
};

// --- mouse -------------------------------------------------------------------

struct HandlerCall {
    uint16_t ax, bx, cx, dx;
};
std::vector<HandlerCall> g_calls;
// Set only while a MouseTest runs; record_handler needs it because the handler's arguments carry
// no machine.
pc::Machine* g_machine = nullptr;
bool g_reenter = false;

void record_handler(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    // Recorded before the nested calls below, so a re-entered handler would show as an extra
    // entry.
    g_calls.push_back({ax, bx, cx, dx});
    if (g_reenter) {
        // The pointer moves again while the handler runs, and the handler
        // itself reaches an interrupt window.
        g_machine->mouse.host_move(cx + 10, dx);
        // Both this delivery and the interrupt below happen while the handler is still running, so
        // neither may call it again.
        g_machine->mouse.deliver();
        pc::REGS r{};
        r.x.ax = 3;
        g_machine->interrupt(0x33, r, nullptr, nullptr);
    }
}

struct MouseTest : ::testing::Test {
    pc::Machine m{headless()};
    Recorder fe;
    void SetUp() override {
        m.set_frontend(&fe);
        g_calls.clear();
        g_machine = &m;
        g_reenter = false;
        EXPECT_EQ(call(0).x.ax, 0xFFFF);
    }
    // g_machine does not own the machine, so it is cleared before the fixture destroys m.
    void TearDown() override { g_machine = nullptr; }
    // A host function pointer does not fit in the 16-bit registers, so the handler travels beside
    // them in HostRefs.
    pc::REGS call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                  pc::MouseHandler h = nullptr) {
        pc::REGS r = regs(ax, bx, cx, dx);
        pc::HostRefs refs;
        refs.handler = h;
        m.interrupt(0x33, r, nullptr, &refs);
        return r;
    }
    // The move comes first so that the press or release is counted at (x, y) and not at the
    // previous position.
    void click(int button, int x, int y, bool down) {
        m.mouse.host_move(x, y);
        m.mouse.host_button(button, down);
    }
};

TEST_F(MouseTest, ResetAnswersAndCentres) {
    pc::REGS r = call(0);
    EXPECT_EQ(r.x.ax, 0xFFFF);
    EXPECT_EQ(r.x.bx, 2);
    r = call(3);
    EXPECT_EQ(r.x.cx, 320);
    EXPECT_EQ(r.x.dx, 100);
}

// AX goes in as 0 and has to come back as 0, which a program takes to mean that there is no
// driver; 0xFFFF would mean one is present.
TEST(MouseAbsent, ResetLeavesAxZero) {
    pc::Machine m{headless(2048, false)};
    pc::REGS r{};
    m.interrupt(0x33, r, nullptr, nullptr);
    EXPECT_EQ(r.x.ax, 0);
}

TEST_F(MouseTest, CountersTellLastPositionAndClearOnRead) {
    click(0, 10, 20, true);
    click(0, 30, 40, false);
    click(0, 50, 60, true);
    click(1, 70, 80, true);

    // Function 5 reads presses and 6 releases, with the button in BX. Left was last pressed at
    // (50, 60), so that place is returned although the pointer has since moved to (70, 80).
    pc::REGS r = call(5, 0);
    EXPECT_EQ(r.x.ax, 3);  // both buttons down now
    EXPECT_EQ(r.x.bx, 2);
    EXPECT_EQ(r.x.cx, 50);
    EXPECT_EQ(r.x.dx, 60);
    EXPECT_EQ(call(5, 0).x.bx, 0);

    r = call(6, 0);
    EXPECT_EQ(r.x.bx, 1);
    EXPECT_EQ(r.x.cx, 30);
    EXPECT_EQ(r.x.dx, 40);
    EXPECT_EQ(call(6, 0).x.bx, 0);

    r = call(5, 1);
    EXPECT_EQ(r.x.bx, 1);
    EXPECT_EQ(r.x.cx, 70);
    EXPECT_EQ(call(6, 1).x.bx, 0);

    // A button already down does not count again; reset clears the counters.
    m.mouse.host_button(0, true);
    EXPECT_EQ(call(5, 0).x.bx, 0);
    // This release is counted but reset wipes it before it is read; without the reset the answer
    // below would be 1.
    m.mouse.host_button(0, false);
    call(0);
    EXPECT_EQ(call(6, 0).x.bx, 0);
}

TEST_F(MouseTest, RangesSwapAndClip) {
    // The pointer stands at (600, 150) when the ranges narrow, so it has to be pulled to 500 and
    // then 120 at once, without waiting for another move.
    call(4, 0, 600, 150);
    call(7, 0, 500, 100);  // reversed
    pc::REGS r = call(3);
    EXPECT_EQ(r.x.cx, 500);
    call(8, 0, 0, 120);
    r = call(3);
    EXPECT_EQ(r.x.dx, 120);

    m.mouse.host_move(50, 199);
    EXPECT_EQ(m.mouse.x(), 100);
    EXPECT_EQ(m.mouse.y(), 120);
    // 0xFFFF is taken as signed and clips to the lower bound, 100; read as 65535 it would clip to
    // 500.
    call(4, 0, 0xFFFF, 0);  // -1 in CX
    EXPECT_EQ(call(3).x.cx, 100);
}

TEST_F(MouseTest, HandlerRunsOncePerWindowWithLatestPosition) {
    call(0x0C, 0, 1, 0, record_handler);
    m.interrupt_window();
    EXPECT_TRUE(g_calls.empty());

    // Two moves and a press before one window merge into a single call with the latest position,
    // and the second window finds nothing left to deliver.
    m.mouse.host_move(100, 50);
    m.mouse.host_move(110, 60);
    m.mouse.host_button(0, true);
    m.interrupt_window();
    m.interrupt_window();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].ax, 1);  // the mask asked for movement only
    // BX holds the button state, so the left button shows here even though its press event was
    // masked out of AX.
    EXPECT_EQ(g_calls[0].bx, 1);
    EXPECT_EQ(g_calls[0].cx, 110);
    EXPECT_EQ(g_calls[0].dx, 60);

    // A move the program makes itself raises no event.
    call(4, 0, 200, 100);
    m.interrupt_window();
    EXPECT_EQ(g_calls.size(), 1u);

    // A mask without movement, then reset, both keep the handler quiet.
    call(0x0C, 0, 2, 0, record_handler);
    m.mouse.host_move(10, 10);
    m.interrupt_window();
    EXPECT_EQ(g_calls.size(), 1u);
    // Movement is asked for again first, so the silence that follows can only come from the reset.
    call(0x0C, 0, 1, 0, record_handler);
    call(0);
    m.mouse.host_move(20, 20);
    m.interrupt_window();
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(MouseTest, HandlerIsNotReentered) {
    call(0x0C, 0, 1, 0, record_handler);
    g_reenter = true;
    m.mouse.host_move(100, 50);
    m.interrupt_window();
    ASSERT_EQ(g_calls.size(), 1u);
    g_reenter = false;
    // The move made during the handler comes at the next window.
    m.interrupt_window();
    ASSERT_EQ(g_calls.size(), 2u);
    // The first call had 100 in cx and the handler moved the pointer 10 further, so the held-back
    // event reports 110.
    EXPECT_EQ(g_calls[1].cx, 110);
}

TEST_F(MouseTest, LeftReleaseReadIsAnInputPoll) {
    uint64_t t0 = m.clock.now_us();
    call(6, 0);
    EXPECT_EQ(fe.polls, 1);
    uint64_t t1 = m.clock.now_us();
    EXPECT_GT(t1, t0);  // nothing new: the poll idled

    m.mouse.host_move(1, 1);
    call(6, 0);
    EXPECT_EQ(m.clock.now_us(), t1);  // something came in: no idling
    m.keyboard.press("a");
    call(6, 0);
    EXPECT_EQ(m.clock.now_us(), t1);
    call(6, 0);
    EXPECT_GT(m.clock.now_us(), t1);  // the key still waits, but it is not new
    // Neither the right button's release counter nor a press counter is a poll, so the count stays
    // at the four left release reads above.
    call(6, 1);
    call(5, 0);
    EXPECT_EQ(fe.polls, 4);  // only the left release counter polls
}

// --- keyboard ------------------------------------------------------------------

TEST(Keyboard, CodesOfKeyNames) {
    struct Case {
        const char* name;
        uint8_t ch, scan;
    };
    // Key names match in any case ("f5"), but single characters keep theirs: "a" and "A" share
    // scan code 0x1E and differ in character. Keys without a character give 0 and are told apart
    // by scan code.
    const Case cases[] = {
        {"F1", 0, 0x3B},       {"F10", 0, 0x44},    {"f5", 0, 0x3F},      {"Up", 0, 0x48},
        {"Down", 0, 0x50},     {"Left", 0, 0x4B},   {"Right", 0, 0x4D},   {"Delete", 0, 0x53},
        {"Home", 0, 0x47},     {"PageDown", 0, 0x51}, {"Enter", 0x0D, 0x1C}, {"Backspace", 0x08, 0x0E},
        {"Esc", 0x1B, 0x01},   {"Space", ' ', 0x39}, {" ", ' ', 0x39},    {"Tab", 0x09, 0x0F},
        {"a", 'a', 0x1E},      {"A", 'A', 0x1E},    {"q", 'q', 0x10},     {"m", 'm', 0x32},
        {"1", '1', 0x02},      {"0", '0', 0x0B},    {"!", '!', 0x02},     {"/", '/', 0x35},
        {"\\", '\\', 0x2B},    {"~", '~', 0x29},
    };
    for (const Case& c : cases) {
        // No case expects 0xAA, so an output that was never written is noticed.
        uint8_t ch = 0xAA, scan = 0xAA;
        ASSERT_TRUE(pc::Keyboard::codes_for(c.name, &ch, &scan)) << c.name;
        EXPECT_EQ(ch, c.ch) << c.name;
        EXPECT_EQ(scan, c.scan) << c.name;
    }
    for (const char* bad : {"", "F11", "Shift", "\x01", "\xE9"})
        EXPECT_FALSE(pc::Keyboard::codes_for(bad, nullptr, nullptr)) << bad;
}

TEST(Keyboard, ConsoleReadGivesExtendedKeysInTwoHalves) {
    pc::Keyboard kb;
    ASSERT_TRUE(kb.press("F1"));
    ASSERT_TRUE(kb.press("x"));
    // The scan code is in the high byte and the character in the low one. Since F1 has character
    // 0, a console reader gets 0 and must read again for 0x3B before "x" comes out.
    EXPECT_EQ(kb.peek(), 0x3B00);
    EXPECT_EQ(kb.console_char(), 0);
    EXPECT_EQ(kb.console_char(), 0x3B);
    EXPECT_EQ(kb.console_char(), 'x');
    EXPECT_EQ(kb.console_char(), -1);
    EXPECT_FALSE(kb.press("nokey"));
    EXPECT_FALSE(kb.has_key());
}

// --- expanded memory -----------------------------------------------------------

struct EmsTest : ::testing::Test {
    pc::Machine m{headless(8)};
    pc::REGS call(uint8_t ah, uint16_t bx = 0, uint16_t dx = 0, uint8_t al = 0) {
        pc::REGS r = regs(uint16_t(ah << 8 | al), bx, 0, dx);
        m.interrupt(0x67, r, nullptr, nullptr);
        return r;
    }
    uint16_t alloc(uint16_t pages) {
        pc::REGS r = call(0x43, pages);
        EXPECT_EQ(r.h.ah, 0);
        return r.x.dx;
    }
    uint8_t map(uint16_t handle, uint16_t logical, uint8_t phys) {
        return call(0x44, logical, handle, phys).h.ah;
    }
    // The frame starts at segment 0xE000 and has four windows of 0x4000 bytes, so frame(2) is at
    // linear address 0xE8000.
    uint8_t* frame(int phys) { return m.ram() + 0xE0000 + phys * 0x4000; }
};

std::string device_name_behind_vector(pc::Machine& m) {
    // A vector is an offset word followed by a segment word, so v[2] and v[3] are the segment. The
    // device header lies at the start of that segment with its name at byte 10, which is why the
    // offset word is not used.
    const uint8_t* v = m.ram() + 0x67 * 4;
    uint32_t seg = v[2] | v[3] << 8;
    return std::string(reinterpret_cast<const char*>(m.ram() + (seg << 4) + 10), 8);
}

TEST(EmsDetection, NameBehindVectorOnlyWhenInstalled) {
    pc::Machine with{headless(8)};
    EXPECT_EQ(device_name_behind_vector(with), "EMMXXXX0");
    pc::Machine without{headless(0)};
    EXPECT_FALSE(without.ems.installed());
    EXPECT_NE(device_name_behind_vector(without), "EMMXXXX0");
}

TEST_F(EmsTest, StatusFrameVersionAndPages) {
    EXPECT_EQ(call(0x40).h.ah, 0);
    pc::REGS r = call(0x41);
    EXPECT_EQ(r.h.ah, 0);
    EXPECT_EQ(r.x.bx, 0xE000);
    r = call(0x46);
    EXPECT_EQ(r.h.ah, 0);
    EXPECT_EQ(r.h.al, 0x40);
    uint16_t h = alloc(3);
    r = call(0x42);
    // Three of the eight pages are taken, leaving 5 free of 8; releasing the handle must restore
    // both the page and the handle count.
    EXPECT_EQ(r.x.bx, 5);
    EXPECT_EQ(r.x.dx, 8);
    EXPECT_EQ(call(0x4B).x.bx, 1);
    EXPECT_EQ(call(0x45, 0, h).h.ah, 0);
    EXPECT_EQ(call(0x42).x.bx, 8);
    EXPECT_EQ(call(0x4B).x.bx, 0);
}

TEST_F(EmsTest, ErrorsOfAllocateMapAndRelease) {
    // Nine pages exceed the whole pool (0x87). After six are taken, three would fit the pool but
    // not the two pages left (0x88).
    EXPECT_EQ(call(0x43, 9).h.ah, 0x87);
    uint16_t h = alloc(6);
    EXPECT_EQ(call(0x43, 3).h.ah, 0x88);
    EXPECT_EQ(call(0x43, 0).h.ah, 0x89);
    EXPECT_EQ(map(uint16_t(h + 1), 0, 0), 0x83);
    EXPECT_EQ(map(0, 0, 0), 0x83);
    // The handle has logical pages 0 to 5 and the frame windows 0 to 3, so 6 and 4 are the first
    // values past each end.
    EXPECT_EQ(map(h, 6, 0), 0x8A);
    EXPECT_EQ(map(h, 0, 4), 0x8B);
    EXPECT_EQ(call(0x45, 0, uint16_t(h + 1)).h.ah, 0x83);
    EXPECT_EQ(call(0x45, 0, h).h.ah, 0);
    EXPECT_EQ(call(0x45, 0, h).h.ah, 0x83);
    EXPECT_EQ(map(h, 0, 0), 0x83);
    EXPECT_EQ(call(0x99).h.ah, 0x84);
}

TEST_F(EmsTest, WhatIsWrittenThroughTheFrameSurvivesRemapping) {
    uint16_t h = alloc(4);
    ASSERT_EQ(map(h, 0, 0), 0);
    memset(frame(0), 0x11, 0x4000);
    // A different last byte shows that the full 0x4000 bytes come back, not just the beginning.
    frame(0)[0x3FFF] = 0x12;
    ASSERT_EQ(map(h, 1, 0), 0);
    EXPECT_EQ(frame(0)[0], 0);  // a fresh page
    memset(frame(0), 0x22, 0x4000);
    ASSERT_EQ(map(h, 0, 0), 0);
    EXPECT_EQ(frame(0)[0], 0x11);
    EXPECT_EQ(frame(0)[0x3FFF], 0x12);

    // A page shown twice comes in with what was written through the other view.
    ASSERT_EQ(map(h, 1, 1), 0);
    frame(1)[5] = 0x33;
    ASSERT_EQ(map(h, 1, 2), 0);
    EXPECT_EQ(frame(2)[5], 0x33);
    EXPECT_EQ(frame(2)[6], 0x22);

    // Unmapping keeps the page's bytes; a released page comes back cleared.
    ASSERT_EQ(map(h, 0xFFFF, 0), 0);
    ASSERT_EQ(map(h, 0, 3), 0);
    EXPECT_EQ(frame(3)[0], 0x11);
    ASSERT_EQ(call(0x45, 0, h).h.ah, 0);
    // Taking all eight pages is sure to include the four just released, so stale bytes in any of
    // them would show.
    uint16_t h2 = alloc(8);
    for (uint16_t p = 0; p < 8; ++p) {
        ASSERT_EQ(map(h2, p, 0), 0);
        EXPECT_EQ(frame(0)[0], 0) << p;
    }
}

// --- timer channel 2 and the speaker -------------------------------------------

struct PitTest : ::testing::Test {
    pc::Machine m{headless()};
    Recorder fe;
    void SetUp() override {
        // The port functions and dos_delay take no machine argument, so they act on the bound one;
        // it is unbound again before m is destroyed.
        pc::bind(&m);
        m.set_frontend(&fe);
    }
    void TearDown() override { pc::bind(nullptr); }
    // Port 0x42 tells the two count bytes apart only by their order, low then high, after the
    // control byte. 0xB0 selects a one-shot count on channel 2 and 0xB6 a repeating square wave.
    static void load(uint8_t control, uint16_t count) {
        pc::outp(0x43, control);
        pc::outp(0x42, uint8_t(count));
        pc::outp(0x42, uint8_t(count >> 8));
    }
    static uint16_t latch() {
        pc::outp(0x43, 0x80);
        // The low byte is read in its own statement because C++ does not fix the order of two inp
        // calls inside one expression.
        uint8_t lo = pc::inp(0x42);
        return uint16_t(lo | pc::inp(0x42) << 8);
    }
};

TEST_F(PitTest, OneShotCountsDownWhileTheGateIsUp) {
    load(0xB0, 0xFFFF);
    pc::dos_delay(5);
    EXPECT_EQ(latch(), 0xFFFF);  // gate still down: the count holds
    EXPECT_FALSE(pc::inp(0x61) & 0x20);

    pc::outp(0x61, pc::inp(0x61) | 1);
    uint16_t t = latch();
    pc::dos_delay(1);
    uint16_t t2 = latch();
    // The timer runs at about 1193182 Hz, so a millisecond is some 1193 ticks. The cast keeps the
    // difference right if the counter wraps.
    EXPECT_NEAR(uint16_t(t - t2), 1195, 3);  // a millisecond of ticks and two reads

    // A latch holds until both bytes are read, whatever a second latch asks.
    pc::outp(0x43, 0x80);
    pc::dos_delay(2);
    pc::outp(0x43, 0x80);
    uint8_t lo = pc::inp(0x42);
    uint16_t held = uint16_t(lo | pc::inp(0x42) << 8);
    EXPECT_NEAR(uint16_t(t2 - held), 0, 3);

    // A program spinning on the count sees it move.
    uint16_t before = latch();
    for (int i = 0; i < 100; ++i) latch();
    EXPECT_GT(uint16_t(before - latch()), 100);

    // The gate down pauses the one-shot; it goes on where it stopped.
    pc::outp(0x61, pc::inp(0x61) & ~1);
    uint16_t paused = latch();
    pc::dos_delay(3);
    EXPECT_NEAR(latch(), paused, 1);

    // Output goes high once the count has run out.
    load(0xB0, 100);
    pc::outp(0x61, 1);
    EXPECT_FALSE(pc::inp(0x61) & 0x20);
    // 100 ticks last about 84 microseconds, so one millisecond is ample for the count to run out.
    pc::dos_delay(1);
    EXPECT_TRUE(pc::inp(0x61) & 0x20);
}

TEST_F(PitTest, SpeakerToneIsLoggedWhenItStops) {
    load(0xB6, 5423);
    // Bit 0 raises the gate and bit 1 connects the speaker; both are needed for a tone. The pitch
    // is 1193182 / 5423, about 220 Hz.
    pc::outp(0x61, pc::inp(0x61) | 3);
    ASSERT_EQ(fe.tones.size(), 1u);
    EXPECT_NEAR(fe.tones[0], 220.0, 0.1);
    pc::dos_delay(250);
    pc::outp(0x61, pc::inp(0x61) & ~3);
    ASSERT_EQ(fe.tones.size(), 2u);
    EXPECT_EQ(fe.tones[1], 0);
    EXPECT_TRUE(m.log.contains("beep 220 250"));

    // Gate alone, or a one-shot count, makes no sound.
    pc::outp(0x61, 1);
    load(0xB0, 0xFFFF);
    pc::outp(0x61, 3);
    EXPECT_EQ(fe.tones.size(), 2u);
}

}  // namespace
