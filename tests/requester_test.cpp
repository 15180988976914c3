// Requesters: the covered rows saved in page 0 and put back byte for byte,
// the window's state switched to the requester's and back.
#include <gtest/gtest.h>

#include <vector>

#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/requester.h"
#include "ui/window.h"
#include "support/window_fixture.h"

namespace {

// The box points at the border, the label and, through the border, the outline, all members of the
// same fixture, so they live as long as it does. The framework builds a new fixture for each test,
// so a box starts out unopened.
struct RequesterTest : testsupport::WindowLayerTest {
    RequesterTest() : WindowLayerTest(true) {}

    Window* window = nullptr;
    Gadget windowGadget{};
    // Five points make a closed rectangle: 199 and 49 are the last column and row inside a 200 by
    // 50 box, and the fifth point repeats the first.
    const int16_t outline[10] = {0, 0, 199, 0, 199, 49, 0, 49, 0, 0};
    Border border{0, 0, 4, 0, 0, 5, outline, nullptr};
    TextLabel label{2, 0, 0, 40, 45, nullptr, "Sure?", nullptr};  // surface coordinates
    Requester box{20, 30, 200, 50, nullptr, &border, &label, 1, nullptr, nullptr};

    void SetUp() override {
        WindowLayerTest::SetUp();
        WindowSpec request{};
        request.left = 0;
        request.top = 0;
        request.width = 320;
        request.height = 200;
        request.depth = 3;
        window = win_open(&request);
        ASSERT_NE(window, nullptr);
        window->gadgets = &windowGadget;
        // A surface is 200 rows of 40 bytes, 8000 per plane. Neighbouring rows differ by 40 * 13 =
        // 520, which is 8 modulo 256, and planes differ by 29, so a row put back one line off or
        // in the wrong plane shows.
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < 8000; ++i) m.vga.set_plane_byte(p, kPage + i, uint8_t(i * 13 + p * 29));
        win_to_front(window);
        // The pointer sits on the box, so every step draws around it.
        m.mouse.host_move(2 * 60, 50);
        m.interrupt_window();
    }

    static constexpr uint32_t kPage = 2 * 0x2000;  // where the window's surface lies

    // n counts the bytes of one plane; the planes follow one another, so the result holds 4 * n.
    std::vector<uint8_t> bytes(uint32_t offset, uint32_t n) const {
        std::vector<uint8_t> out;
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < n; ++i) out.push_back(m.vga.plane_byte(p, offset + i));
        return out;
    }
    // The surface as it shows without the pointer.
    std::vector<uint8_t> surface() {
        ptr_hide();
        auto s = bytes(kPage, 8000);
        ptr_show();
        return s;
    }
};

TEST_F(RequesterTest, CoveredRowsComeBackByteForByte) {
    auto before = surface();
    // The pointer stands on these rows and would end up in the expected bytes. Whole rows are
    // taken, not just the box's columns: row 30 starts at byte 1200, and 50 rows are 2000 bytes
    // per plane.
    ptr_hide();
    auto covered = bytes(kPage + 30 * 40, 50 * 40);
    ptr_show();

    ASSERT_EQ(req_open(&box, window), 1);
    // Equality also shows that the pointer's image did not get into the saved rows.
    EXPECT_EQ(bytes(8000 - 40 * 50, 50 * 40), covered) << "saved at page 0 offset 6000";
    EXPECT_EQ(window->left, 20);
    EXPECT_EQ(window->top, 30);
    EXPECT_EQ(window->width, 200);
    EXPECT_EQ(window->height, 50);
    EXPECT_EQ(window->gadgets, nullptr);
    EXPECT_EQ(window->requester, &box);
    EXPECT_EQ(window->requesterCount, 1);
    WindowSlot* slot = win_layer().slots[window->slot];
    // The right and lower edges are exclusive: 20 + 200 and 30 + 50.
    EXPECT_EQ((std::vector<int>{slot->x0, slot->y0, slot->x1, slot->y1}), (std::vector<int>{20, 30, 220, 80}));
    EXPECT_EQ((std::vector<int>{window->hitX0, window->hitY0, window->hitX1, window->hitY1}),
              (std::vector<int>{20, 30, 220, 80}));
    EXPECT_EQ(box.window, window);
    EXPECT_EQ(box.bitmap, &window->bitmap);
    EXPECT_EQ(win_layer().openRequesters, 1);
    auto open = surface();
    // The window is 3 planes deep, so the mask leaves the fourth plane out.
    EXPECT_EQ(pixel(kPage, 20 + 150, 30 + 30) & 7, 1) << "the box is filled in its three planes";
    EXPECT_EQ(pixel(kPage, 20 + 199, 30 + 20) & 7, 4) << "its border is drawn from its corner";
    EXPECT_NE(open, before);

    req_close(&box, window);
    EXPECT_EQ(surface(), before);
    EXPECT_EQ(window->left, 0);
    EXPECT_EQ(window->top, 0);
    EXPECT_EQ(window->width, 320);
    EXPECT_EQ(window->height, 200);
    EXPECT_EQ(window->gadgets, &windowGadget);
    EXPECT_EQ(window->requester, nullptr);
    EXPECT_EQ(window->requesterCount, 0);
    EXPECT_EQ((std::vector<int>{slot->x0, slot->y0, slot->x1, slot->y1}), (std::vector<int>{0, 0, 320, 200}));
    EXPECT_EQ((std::vector<int>{window->hitX0, window->hitY0, window->hitX1, window->hitY1}),
              (std::vector<int>{0, 0, 320, 200}));
    EXPECT_EQ(box.window, nullptr);
    EXPECT_EQ(box.bitmap, nullptr);
    EXPECT_EQ(win_layer().openRequesters, 0);
    EXPECT_TRUE(at_rest());
}

TEST_F(RequesterTest, WrongCallsChangeNothing) {
    auto before = surface();
    EXPECT_EQ(req_open(nullptr, window), 0);
    // The copy has the same contents but another address, and it is the address that decides which
    // requester is open.
    Requester other = box;
    req_close(&other, window);  // never opened
    req_close(nullptr, window);  // none open: not the open one either
    ASSERT_EQ(req_open(&box, window), 1);
    req_close(&other, window);
    EXPECT_EQ(window->requester, &box);
    EXPECT_EQ(win_layer().openRequesters, 1);
    req_close(&box, window);

    EXPECT_EQ(surface(), before);
    EXPECT_EQ(window->width, 320);
    EXPECT_EQ(window->gadgets, &windowGadget);
    EXPECT_EQ(win_layer().openRequesters, 0);
    EXPECT_EQ(window->requesterCount, 0);
}

}  // namespace
