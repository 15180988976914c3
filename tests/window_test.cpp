// Windows: slots and their message records, full pages and split-screen
// panels brought to the front, and opening that fails without leaving
// anything behind.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/display.h"
#include "gfx/vmem.h"
#include "ui/window.h"
#include "support/window_fixture.h"

namespace {

// Turns a far pointer into a plane offset: a segment step is 16 bytes, so a pointer 0x200 segments
// above the display segment with offset 0x100 gives 0x2100.
uint32_t display_offset(pc::FarPtr p) { return uint32_t((p.seg - kDisplaySeg) << 4) + p.off; }

struct WindowTest : testsupport::WindowLayerTest {
    // One surface of 40 bytes by 200 rows that several windows can share when a test cares about
    // slots and not about pixels.
    BitMap page2{40, 200, 0, 3, 0, {pc::FarPtr{0xA400, 0}}};

    // Fields not set here stay zero. A split other than 0 asks for a panel whose top is at that
    // screen row; passing a bitmap also sets the flag that marks the surface as the caller's. The
    // result is null when opening fails.
    Window* open(int16_t left, int16_t top, int16_t width, int16_t height, uint16_t split = 0,
                 const BitMap* own = nullptr) {
        WindowSpec request{};
        request.left = left;
        request.top = top;
        request.width = width;
        request.height = height;
        request.depth = 3;
        request.splitLine = split;
        if (own) {
            request.bitmap = own;
            request.surfaceFlags = kSurfaceOwnBitmap;
        }
        return win_open(&request);
    }

    // A snapshot of n bytes from each of the four planes, one plane after the other, so it is 4 *
    // n long.
    std::vector<uint8_t> bytes(pc::FarPtr at, uint32_t n) const {
        std::vector<uint8_t> out;
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < n; ++i) out.push_back(m.vga.plane_byte(p, display_offset(at) + i));
        return out;
    }
    // Each plane gets a different run of bytes, and since 7 is odd a run repeats only after 256
    // bytes. A copy that mixes up planes or lands a few bytes off therefore shows. Plane 1, byte
    // 2, seed 1 gives 14 + 61 + 1 = 76.
    void pattern(pc::FarPtr at, uint32_t n, uint8_t seed) {
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < n; ++i) m.vga.set_plane_byte(p, display_offset(at) + i, uint8_t(i * 7 + p * 61 + seed));
    }
    std::array<uint16_t, kPageCount> pool() const {
        std::array<uint16_t, kPageCount> free{};
        for (int p = 0; p < kPageCount; ++p) free[p] = vmem_free_bytes(p);
        return free;
    }
    std::array<WindowSlot*, kWindowSlots> slots() const {
        std::array<WindowSlot*, kWindowSlots> s{};
        for (int i = 0; i < kWindowSlots; ++i) s[i] = win_layer().slots[i];
        return s;
    }
    void mouse_to(int x, int y) {
        // The mouse counts 640 steps across the 320 pixels, so x is doubled and messages report
        // the pixel again.
        m.mouse.host_move(2 * x, y);
        m.interrupt_window();
    }
};

TEST_F(WindowTest, ToFrontMovesSlotsWithTheirMessageRecords) {
    Window* w[4];
    Message* record[4];
    for (int i = 0; i < 4; ++i) {
        // Four windows of 80 pixels side by side fill the 320 pixel row, so the pointer's x alone
        // decides which window it is over.
        w[i] = open(int16_t(80 * i), 0, 80, 50, 0, &page2);
        ASSERT_NE(w[i], nullptr);
        EXPECT_EQ(w[i]->slot, i);
        record[i] = win_layer().ports[i];
    }

    win_to_front(w[3]);
    // The last window moves to slot 0 and the three before it each move down one slot, keeping
    // their order. The message record has to travel with its window.
    const int order[4] = {3, 0, 1, 2};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(win_layer().slots[s]->window, w[order[s]]) << "slot " << s;
        EXPECT_EQ(win_layer().ports[s], record[order[s]]) << "slot " << s;
        EXPECT_EQ(w[order[s]]->slot, s);
    }
    Window* listed = win_layer().head;
    for (int s = 0; s < 4; ++s, listed = listed->next) EXPECT_EQ(listed, w[order[s]]);
    EXPECT_EQ(listed, nullptr);
    EXPECT_EQ(win_layer().tail, w[2]);

    // Each window still gets its messages in its own record.
    for (int i = 0; i < 4; ++i) {
        // A different spot in each window, such as x 172 and y 22 for window 2, so that a message
        // left from an earlier round cannot pass. The message carries the screen x, not one
        // counted from the window's left edge.
        mouse_to(80 * i + 10 + i, 20 + i);
        Message* msg = msg_get(w[i]);
        ASSERT_NE(msg, nullptr) << "window " << i;
        EXPECT_EQ(msg, record[i]);
        EXPECT_EQ(msg->window, w[i]);
        EXPECT_EQ(msg->msgClass, kMsgMouseMove);
        EXPECT_EQ(msg->mouseX, 80 * i + 10 + i);
        msg_reply(msg);
        msg_reply(msg);  // a second reply is harmless
        EXPECT_EQ(w[i]->pendingMessage, nullptr);
    }

    win_mark_active(w[1]);
    // Marking a second window takes the flag off the first.
    EXPECT_EQ(win_mark_active(w[2]) & kWinActive, kWinActive);
    EXPECT_FALSE(w[1]->flags & kWinActive);
}

TEST_F(WindowTest, PanelsReplaceEachOtherAndGiveWayToPages) {
    Window* frame = open(0, 0, 320, 200);
    Window* other = open(0, 0, 320, 200);
    // Panels reach down to the last row: 157 + 43 and 160 + 40 are both 200.
    Window* a = open(0, 0, 320, 43, 157);
    Window* b = open(0, 0, 320, 40, 160);
    ASSERT_TRUE(frame && other && a && b);
    EXPECT_EQ(a->bitmap.planes[0], (pc::FarPtr{0xA200, 0x100}));
    // Kept now because the bitmap of a panel on show is pointed at the start of display memory,
    // and the tests below need the panel's own place.
    const pc::FarPtr a_own = a->bitmap.planes[0], b_own = b->bitmap.planes[0];
    const pc::FarPtr start{0xA000, 0};
    // 43 rows of 40 bytes are 1720; the 40 rows of the other panel are 1600.
    pattern(a_own, 1720, 1);
    pattern(b_own, 1600, 2);
    auto a_look = bytes(a_own, 1720), b_look = bytes(b_own, 1600);

    win_to_front(frame);
    EXPECT_EQ(m.vga.start_address(), 2 * 0x2000);
    EXPECT_EQ(m.mouse.page(), 2);

    win_to_front(a);
    // Below a split the scan-out starts again at address 0, so a panel can only be shown by
    // copying its surface there. The compare value counts scan lines, two for each row: 2 x 157 =
    // 314.
    EXPECT_EQ(bytes(start, 1720), a_look);
    EXPECT_EQ(a->bitmap.planes[0], start) << "drawing into the panel updates what shows";
    EXPECT_EQ(m.vga.line_compare(), 314);
    EXPECT_EQ(m.vga.start_address(), 2 * 0x2000) << "the page above stays on show";
    EXPECT_EQ(m.mouse.page(), 2);
    EXPECT_EQ(win_layer().rememberedPage, 2);

    // This drawing lands only at address 0, so the panel's own surface is out of date until it is
    // copied back.
    gfx_fill_window(a, 6);
    auto a_drawn = bytes(start, 1720);

    win_to_front(b);
    // The order matters: if the new panel were copied to address 0 first, what was drawn into the
    // old one would be lost.
    EXPECT_EQ(bytes(a_own, 1720), a_drawn) << "the old panel's surface goes back first";
    EXPECT_EQ(a->bitmap.planes[0], a_own);
    EXPECT_EQ(bytes(start, 1600), b_look);
    EXPECT_EQ(m.vga.line_compare(), 320);
    EXPECT_EQ(win_layer().shownPanel, b);
    EXPECT_EQ(m.mouse.page(), 2) << "the pointer above the panel stays on the page on show";

    // Written straight to address 0 as a stand for drawing into the shown panel; it has to be
    // found in the panel's own surface once a page takes over.
    pattern(start, 1600, 9);
    auto b_drawn = bytes(start, 1600);
    win_to_front(other);
    EXPECT_EQ(m.vga.line_compare(), kSplitOff);
    EXPECT_EQ(m.vga.start_address(), 3 * 0x2000);
    EXPECT_EQ(bytes(b_own, 1600), b_drawn);
    EXPECT_EQ(b->bitmap.planes[0], b_own);
    EXPECT_EQ(win_layer().panelShown, 0);
    EXPECT_EQ(m.mouse.page(), 3);
    EXPECT_TRUE(at_rest());
}

TEST_F(WindowTest, PointerInsideAPanelWorksInPanelRows) {
    Window* frame = open(0, 0, 320, 200);
    Window* panel = open(0, 0, 320, 43, 157);
    ASSERT_TRUE(frame && panel);
    win_to_front(frame);
    // Row 180 lies below the split at 157, so the pointer will be inside the panel when it comes
    // up.
    mouse_to(100, 180);

    win_to_front(panel);
    // The panel's rows count from its own top, so 180 becomes 23, on page 0 where the panel is
    // shown. Going back to the page adds the 157 again.
    EXPECT_EQ(m.mouse.y(), 180 - 157);
    EXPECT_EQ(m.mouse.page(), 0);
    EXPECT_EQ(win_layer().pointerAbovePanel, 0);

    win_to_front(frame);
    EXPECT_EQ(m.mouse.y(), 180);
    EXPECT_EQ(m.mouse.page(), 2);
    EXPECT_EQ(win_layer().pointerAbovePanel, 1);
}

TEST_F(WindowTest, FailedOpenLeavesEverythingAsItWas) {
    BitMap own = page2;
    // Every slot is filled with windows that bring their own bitmap. The refused request below
    // brings none, so a surface taken and not given back would show in the pool.
    for (int i = 0; i < kWindowSlots; ++i) ASSERT_NE(open(0, 0, 320, 200, 0, &own), nullptr);
    auto pool_before = pool();
    auto slots_before = slots();
    uint32_t heap_before = pc::dos_farcoreleft();
    EXPECT_EQ(open(0, 0, 320, 43, 157), nullptr) << "a 17th window";
    EXPECT_EQ(pool(), pool_before);
    EXPECT_EQ(slots(), slots_before);
    EXPECT_EQ(pc::dos_farcoreleft(), heap_before);
}

TEST_F(WindowTest, OpenWithoutMemoryLeavesEverythingAsItWas) {
    // Nothing left, then room for the window record but not its slot record.
    for (uint32_t room : {uint32_t(0), uint32_t(sizeof(Window))}) {
        win_init();
        vmem_init();
        // Takes the whole heap except for the bytes wanted. In the second round the window record
        // fits exactly, so the failure comes later and that record has to be freed again.
        void* hog = pc::dos_farmalloc(pc::dos_farcoreleft() - room);
        ASSERT_NE(hog, nullptr);
        auto pool_before = pool();
        EXPECT_EQ(open(0, 0, 320, 43, 157), nullptr) << room;
        EXPECT_EQ(pool(), pool_before) << room;
        EXPECT_EQ(slots(), (std::array<WindowSlot*, kWindowSlots>{})) << room;
        EXPECT_EQ(pc::dos_farcoreleft(), room);
        pc::dos_farfree(hog);
    }
}

TEST_F(WindowTest, ClosingAShownPanelGivesEverythingBack) {
    Window* frame = open(0, 0, 320, 200);
    ASSERT_NE(frame, nullptr);
    // Measured with the page open but before the panel exists, so the comparison covers the
    // panel's surface and records alone.
    auto pool_before = pool();
    uint32_t heap_before = pc::dos_farcoreleft();
    Window* panel = open(0, 0, 320, 43, 157);
    ASSERT_NE(panel, nullptr);
    win_to_front(frame);
    win_to_front(panel);

    win_close(panel);
    EXPECT_EQ(m.vga.line_compare(), kSplitOff);
    EXPECT_EQ(win_layer().panelShown, 0);
    EXPECT_EQ(win_layer().shownPanel, nullptr);
    // The front slot stays empty: the page is not moved up into it, though the window list now
    // holds only the page.
    EXPECT_EQ(win_layer().slots[0], nullptr);
    EXPECT_EQ(win_layer().head, frame);
    EXPECT_EQ(win_layer().tail, frame);
    EXPECT_EQ(pool(), pool_before);
    EXPECT_EQ(pc::dos_farcoreleft(), heap_before);

    // The page stays the one to bring to the front.
    win_to_front(frame);
    EXPECT_EQ(m.vga.start_address(), 2 * 0x2000);
}

}  // namespace
