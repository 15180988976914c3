// The main screen drawn on a headless PC, as start-up leaves it, with
// helpers to read its pixels and to fill the exposure sheet.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "gfx/vmem.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "shell/frame_screen.h"
#include "shell/geometry.h"
#include "shell/list_display.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "shell/program_stages.h"
#include "support/machine_fixture.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace testsupport {

// Brings the main screen up on the bound machine, in planar mode, with an
// empty sheet and the speed at its start: start-up's stages as far as the
// main window, without the frame store and the panels. A window that
// cannot open ends the run (pc::Halt); false is left for callers' asserts.
inline bool main_screen_up() {
    program_power_on();
    startup_input();
    startup_main_window();
    main_screen_draw();
    return mainWindow != nullptr;
}

inline void main_screen_down() { main_window_close(); }

// Colour of pixel (x, y) of the main window.
inline uint8_t main_pixel(const pc::Machine& m, int x, int y) {
    uint32_t off = uint32_t((mainWindow->bitmap.planes[0].seg - 0xA000) << 4) + mainWindow->bitmap.planes[0].off +
                   uint32_t(y) * 40 + uint32_t(x) / 8;
    uint8_t bit = uint8_t(0x80 >> (x % 8));
    uint8_t c = 0;
    for (int p = 0; p < 4; ++p)
        if (m.vga.plane_byte(p, off) & bit) c = uint8_t(c | 1 << p);
    return c;
}

class MainScreenTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_TRUE(main_screen_up());
    }
    void TearDown() override {
        main_screen_down();
        MachineTest::TearDown();
    }

    uint8_t at(int x, int y) const { return main_pixel(m, x, y); }

    // Every pixel of the inclusive box has this colour.
    ::testing::AssertionResult box_is(int x0, int y0, int x1, int y1, uint8_t colour) const {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (at(x, y) != colour)
                    return ::testing::AssertionFailure()
                           << "(" << x << ", " << y << ") is " << int(at(x, y)) << ", not " << int(colour);
        return ::testing::AssertionSuccess();
    }
    // Colours in the box, as a bit set.
    unsigned colours_in(int x0, int y0, int x1, int y1) const {
        unsigned set = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set |= 1u << at(x, y);
        return set;
    }

    static void set_sheet(std::initializer_list<uint16_t> entries, uint16_t top = 0, uint16_t row = 0) {
        ExposureSheet& s = exposureSheet;
        for (auto& e : s.entries) e = 0;
        s.count = 0;
        for (uint16_t e : entries) s.entries[s.count++] = e;
        s.top = top;
        s.row = row;
    }
    static void set_count(uint16_t count, uint16_t top = 0, uint16_t row = 0) {
        ExposureSheet& s = exposureSheet;
        for (uint16_t i = 0; i < kSheetEntries; ++i) s.entries[i] = i < count ? uint16_t(i % 9 + 1) : 0;
        s.count = count;
        s.top = top;
        s.row = row;
    }
};

}  // namespace testsupport
