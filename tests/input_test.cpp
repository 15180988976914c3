// The input poll: button events from the driver's counters, gadget presses
// and releases with their highlights, knob drags that leave the window, key
// focus, keys, the split-line crossing, modality under a requester, and the
// one-message mailbox.
#include <gtest/gtest.h>

#include <cstring>

#include "host/pointer_queue.h"
#include "support/gadgets.h"
#include "support/window_fixture.h"
#include "ui/gadget.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/requester.h"
#include "ui/window.h"

namespace {

using testsupport::make_gadget;

// Drives the simulated mouse and keyboard and checks which window gets which message. Input turns
// into messages when msg_get runs: a call takes in what changed since the last one, updates gadget
// tracking, focus and highlights, and may leave its message with a window other than the one asked
// about. Many polls here drop their result, just to use up a move or a press before the next step.
// poll() also replies, which empties the window's mailbox; where the record itself matters, a test
// calls msg_get or looks at pendingMessage.
constexpr uint16_t kPanelLine = 157;

class InputTest : public testsupport::WindowLayerTest {
protected:
    void SetUp() override {
        WindowLayerTest::SetUp();
        ok = make_gadget(10, 10, 30, 10, 1, kHighlightComplement);
        other = make_gadget(60, 10, 30, 10, 2, kHighlightComplement);
        // Linked so that a window given &ok carries both gadgets.
        ok.next = &other;
    }

    // A window with a surface of its own, or drawn into another's (own bitmap).
    static Window* open(int16_t left, int16_t top, int16_t width, int16_t height, Gadget* gadgets,
                        uint16_t split = 0, const BitMap* onto = nullptr) {
        WindowSpec request{};
        request.left = left;
        request.top = top;
        request.width = width;
        request.height = height;
        request.gadgets = gadgets;
        request.splitLine = split;
        request.depth = 3;
        request.bitmap = onto;
        request.surfaceFlags = onto ? kSurfaceOwnBitmap : 0;
        Window* w = win_open(&request);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // A full page as the screens have them.
    static Window* open_page(Gadget* gadgets = nullptr) { return open(0, 0, 320, 200, gadgets); }

    // The mouse driver counts 640 columns across the 320-pixel screen, hence the doubled x; rows
    // are one to one.
    void move(int x, int y) { m.mouse.host_move(2 * x, y); }
    void press() { m.mouse.host_button(0, true); }
    void release() { m.mouse.host_button(0, false); }
    void right(bool down) { m.mouse.host_button(1, down); }

    // One poll; the message for w, replied, copied out.
    Message poll(Window* w) {
        Message* got = msg_get(w);
        if (!got) return Message{};
        // Copied before the reply, because the window has a single record that later events
        // overwrite.
        Message copy = *got;
        msg_reply(got);
        return copy;
    }
    uint8_t px(const Window* w, int x, int y) const {
        // The plane's linear address less 0xA0000, the start of display memory, is the offset
        // pixel() wants.
        return pixel(uint16_t(w->bitmap.planes[0].linear() - 0xA0000), x, y);
    }

    Gadget ok{}, other{};
};

TEST_F(InputTest, ButtonEvents) {
    Window* w = open_page();
    win_to_front(w);
    move(200, 150);
    poll(w);  // the move

    // Both changes fall between two polls, so a test that wants a click to be seen has to poll
    // between press and release.
    press();
    release();
    EXPECT_EQ(msg_get(w), nullptr) << "a click between two polls cancels out";

    struct Step {
        // A bool here, but passed on as the button number: false is 0, true is 1.
        bool button, down;  // button 0 = left
        uint32_t msgClass;
        uint16_t code;
    } steps[] = {
        {0, true, kMsgMouseButton, kCodeLeftDown},   {0, false, kMsgMouseButton, kCodeLeftUp},
        {1, true, kMsgMouseButton, kCodeRightDown},  {1, false, kMsgMouseButton, kCodeRightUp},
    };
    for (const Step& s : steps) {
        m.mouse.host_button(s.button, s.down);
        Message got = poll(w);
        EXPECT_EQ(got.msgClass, s.msgClass);
        EXPECT_EQ(got.code, s.code);
        EXPECT_EQ(got.mouseX, 200);
        EXPECT_EQ(got.mouseY, 150);
        EXPECT_EQ(got.window, w);
    }
    move(201, 149);
    Message got = poll(w);
    EXPECT_EQ(got.msgClass, kMsgMouseMove);
    EXPECT_EQ(got.mouseX, 201);
    EXPECT_EQ(got.mouseY, 149);
    EXPECT_EQ(msg_get(w), nullptr) << "no change, no message";
}

TEST_F(InputTest, PressAndReleaseOnButtons) {
    Window* w = open_page(&ok);
    win_to_front(w);
    uint8_t face = px(w, 10, 10);

    // Press on it: no press report, so no message, but the face inverts.
    move(20, 15);
    press();
    EXPECT_EQ(msg_get(w), nullptr);
    // Complementing flips all three planes, so colour c becomes c ^ 7.
    EXPECT_EQ(px(w, 10, 10), face ^ 7);
    // Released on it: gadget up, the face back.
    release();
    Message got = poll(w);
    EXPECT_EQ(got.msgClass, kMsgGadgetUp);
    EXPECT_EQ(got.gadget, &ok);
    EXPECT_EQ(px(w, 10, 10), face);

    struct Case {
        int x, y;  // where the button is let go
    } elsewhere[] = {{150, 100}, {65, 15}};  // no gadget; the other gadget
    // A release counts as gadget up only over the gadget that was pressed; in both places tried
    // here it turns into a plain left-up, even though the second lies on a gadget.
    for (const Case& c : elsewhere) {
        move(20, 15);
        press();
        poll(w);
        move(c.x, c.y);
        EXPECT_EQ(poll(w).msgClass, kMsgMouseMove);
        release();
        got = poll(w);
        EXPECT_EQ(got.msgClass, kMsgMouseButton) << c.x;
        EXPECT_EQ(got.code, kCodeLeftUp) << c.x;
        EXPECT_EQ(px(w, 10, 10), face) << "the highlight is undone";
        EXPECT_EQ(px(w, 60, 10), face) << "the other gadget is untouched";
        EXPECT_FALSE(gad_tracking().pressed);
    }
}

TEST_F(InputTest, PressReportsAndSilentGadgets) {
    // Without image data, the 0x06 gives a solid 4 x 4 block of colour 6, which the pixel check
    // below looks for.
    static const Image lit{0, 0, 4, 4, 3, nullptr, 0, 0x06, nullptr};
    // Replaces the fixture's setting: this gadget reports the press, and its release then arrives
    // as a plain left-up.
    ok.activation = kActivateOnPress;
    other.activation = 0;  // reports neither
    other.flags = kHighlightImage;
    other.selectRender = &lit;
    Window* w = open_page(&ok);
    win_to_front(w);

    move(20, 15);
    press();
    Message got = poll(w);
    EXPECT_EQ(got.msgClass, kMsgGadgetDown);
    EXPECT_EQ(got.gadget, &ok);
    release();
    got = poll(w);
    EXPECT_EQ(got.msgClass, kMsgMouseButton);
    EXPECT_EQ(got.code, kCodeLeftUp);

    move(70, 15);
    poll(w);
    press();
    EXPECT_EQ(msg_get(w), nullptr);
    EXPECT_EQ(px(w, 60, 10), 6) << "highlighted all the same";
    release();
    got = poll(w);
    EXPECT_EQ(got.code, kCodeLeftUp);
}

TEST_F(InputTest, KnobDragFollowsThePointerOutOfTheWindow) {
    PropState state{};
    state.flags = kPropHoriz | kPropAutoKnob;
    // 0x2000 of 0x10000 is one eighth, which makes the knob 12 of the 100 columns wide and leaves
    // 88 of travel.
    state.horizBody = 0x2000;
    Gadget slider = make_gadget(0, 0, 100, 8, 5, kHighlightNone, kActivateOnRelease, kGadgetProp, &state);
    Window* page = open_page();
    win_to_front(page);
    // A small window over the page, in front of it.
    Window* box = open(100, 50, 120, 20, &slider, 0, &page->bitmap);
    ASSERT_NE(box, nullptr);
    win_to_front(box);

    move(102, 52);  // on the knob (columns 100 .. 111)
    press();
    EXPECT_EQ(msg_get(box), nullptr);
    ASSERT_TRUE(gad_tracking().knobDrag);
    move(105, 52);
    Message got = poll(box);
    EXPECT_EQ(got.msgClass, kMsgMouseMove);
    EXPECT_EQ(state.horizPot, 3 * 655);
    move(110, 150);  // out of the small window, over the page
    got = poll(box);
    EXPECT_EQ(got.msgClass, kMsgMouseMove);
    EXPECT_EQ(got.mouseX, 110);
    EXPECT_EQ(got.mouseY, 150);
    EXPECT_EQ(msg_get(page), nullptr) << "the page hears nothing of the drag";
    // The pointer is 8 columns from the press at 102, each worth 655; the 98 rows it went down do
    // not count.
    EXPECT_EQ(state.horizPot, 8 * 655);
    // 8 * 655 * 88 / 65535 is 7 in whole numbers, so the knob stands at 107 although the pointer
    // moved 8 columns.
    EXPECT_EQ(state.lastKnobX, 100 + 8 * 655 * 88 / 65535);
    release();
    got = poll(box);
    EXPECT_EQ(got.msgClass, kMsgGadgetUp);
    EXPECT_EQ(got.gadget, &slider);
    EXPECT_FALSE(gad_tracking().knobDrag);
    EXPECT_FALSE(gad_tracking().pressed);
}

TEST_F(InputTest, PressAboveAPanelWithNoWindowBehindIt) {
    // The panel fills the bottom of the screen: 157 + 43 = 200.
    Window* panel = open(0, 0, 320, 43, nullptr, kPanelLine);
    win_to_front(panel);
    ASSERT_EQ(panel->next, nullptr);
    // Row 50 lies above the split, where a press belongs to the window behind the panel, and here
    // there is none.
    move(100, 50);
    poll(panel);
    press();
    EXPECT_EQ(msg_get(panel), nullptr);
    EXPECT_FALSE(panel->flags & kWinActive) << "the focus goes to no window";
    release();
    poll(panel);
    EXPECT_FALSE(gad_tracking().pressed);
}

// Two windows on one page: a page behind and a small window in front of it.
class FocusTest : public InputTest {
protected:
    // The page is opened first because the front window draws into its bitmap. Stacking is left to
    // each test, through win_to_front.
    void SetUp() override {
        InputTest::SetUp();
        page = open_page();
        front = open(0, 0, 100, 50, nullptr, 0, &page->bitmap);
        panel = open(0, 0, 320, 43, nullptr, kPanelLine);
    }
    Window* page = nullptr;
    Window* front = nullptr;
    Window* panel = nullptr;
};

TEST_F(FocusTest, KeysGoToTheFrontWindowNotTheOneUnderThePointer) {
    win_to_front(page);
    win_to_front(front);
    move(200, 100);  // over the page only
    press();
    EXPECT_EQ(poll(page).code, kCodeLeftDown);
    release();
    poll(page);
    EXPECT_TRUE(front->flags & kWinActive);
    EXPECT_FALSE(page->flags & kWinActive);
    m.keyboard.press("a");
    // Polling for the page takes the key out of the keyboard and puts it in the front window's
    // mailbox, so that mailbox is then read directly instead of being polled.
    Message* got = msg_get(page);
    EXPECT_EQ(got, nullptr);
    got = front->pendingMessage;
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->msgClass, kMsgKey);
    EXPECT_EQ(got->code, 'a');
}

TEST_F(FocusTest, WithAPanelTheFocusIsThePanelOrTheWindowBehindIt) {
    win_to_front(page);
    win_to_front(panel);
    ASSERT_EQ(panel->next, page);
    move(200, 100);  // above the panel
    poll(page);
    press();
    poll(page);
    release();
    poll(page);
    EXPECT_TRUE(page->flags & kWinActive);
    EXPECT_FALSE(panel->flags & kWinActive);

    // Row 170 is past the split at 157, so the poll moves the driver over to the panel's own rows:
    // 170 - 157 = 13.
    move(200, 170);  // into the panel
    poll(panel);
    EXPECT_EQ(win_layer().pointerAbovePanel, 0);
    EXPECT_EQ(m.mouse.y(), 170 - kPanelLine) << "the driver counts panel rows";
    press();
    Message got = poll(panel);
    EXPECT_EQ(got.code, kCodeLeftDown);
    EXPECT_EQ(got.mouseY, 170 - kPanelLine) << "the active panel hears panel rows";
    release();
    poll(panel);
    EXPECT_TRUE(panel->flags & kWinActive);
    EXPECT_FALSE(page->flags & kWinActive);

    // Below the panel's last row: held on it, still inside the panel.
    move(200, 120);
    poll(panel);
    // The panel's 43 rows run from 0 to 42, and the driver now counts in those, so the requested
    // 120 is held at 42.
    EXPECT_EQ(m.mouse.y(), 42);
    EXPECT_EQ(win_layer().pointerAbovePanel, 0);

    // Up to the panel's top row: back above it at the split line.
    move(200, 0);
    // Row 0 of the panel is the way out: the poll puts the pointer back at row 157, counted from
    // the top of the screen.
    poll(page);
    EXPECT_EQ(win_layer().pointerAbovePanel, 1);
    EXPECT_EQ(m.mouse.y(), kPanelLine);
}

// A device that reports where it is over the screen (a desktop's pointer,
// a tablet, a touch screen) and never follows the program's own moves: the
// program's pointer is always at the screen row under it, counted as the
// panel's row while it is over the panel.
TEST_F(FocusTest, APlaceOnTheScreenIsThePanelRowUnderItOverThePanel) {
    win_to_front(page);
    win_to_front(panel);
    const struct {
        int row;             // the screen row the device is over
        bool above;          // the program's pointer is above the panel after the poll
        int driverY;         // what the driver then reports
    } places[] = {
        {10, true, 10},      // the program's own start place does not stay
        {100, true, 100},
        {170, false, 170 - kPanelLine},  // crossing into the panel
        {175, false, 175 - kPanelLine},
        {199, false, 199 - kPanelLine},
        {160, false, 160 - kPanelLine},
        {20, true, 20},                  // straight out of it: back above, under the device
        {21, true, 21},
        {190, false, 190 - kPanelLine},  // straight back in
        {kPanelLine, true, kPanelLine},  // the panel's top row leaves it
        {150, true, 150},
    };
    for (const auto& p : places) {
        m.mouse.host_place(200, p.row);
        poll(page);
        poll(page);
        EXPECT_EQ(win_layer().pointerAbovePanel, p.above ? 1 : 0) << "at row " << p.row;
        EXPECT_EQ(m.mouse.y(), p.driverY) << "at row " << p.row;
    }

    // Over the panel a press lands on the panel row under the device, also
    // after the panel was put back and shown again with the pointer in it.
    m.mouse.host_place(200, 185);
    poll(panel);
    win_to_front(page);
    win_to_front(panel);
    m.mouse.host_place(201, 186);
    poll(panel);
    m.mouse.host_button(0, true);
    Message got = poll(panel);
    EXPECT_EQ(got.code, kCodeLeftDown);
    EXPECT_EQ(got.mouseY, 186 - kPanelLine);
    EXPECT_EQ(got.mouseX, 201);
    m.mouse.host_button(0, false);
    poll(panel);
}

// A window's pointer events, all come before the program polls again: a tap
// (press and release at once) at a new place, maybe across the panel's edge.
struct QueuedPointer : pc::Frontend {
    host::PointerQueue queue;
    void on_poll(pc::Machine& m) override { queue.poll(m.mouse); }
};

TEST_F(FocusTest, ATapIsAClickAtItsPlaceAlsoAcrossThePanelsEdge) {
    QueuedPointer device;
    m.set_frontend(&device);
    win_to_front(page);
    win_to_front(panel);
    const struct {
        int row;
        Window* to;          // the window that hears the press
        int16_t messageY;    // at that row
    } taps[] = {
        {100, page, 100},
        {180, panel, 180 - kPanelLine},  // from above into the panel
        {190, panel, 190 - kPanelLine},
        {40, page, 40},                  // from the panel up to the picture
        {60, page, 60},
    };
    for (const auto& t : taps) {
        device.queue.button(m.mouse, 0, true, 150, t.row);
        device.queue.button(m.mouse, 0, false, 150, t.row);
        Message down{}, up{};
        for (int i = 0; i < 8; ++i) {
            Message got = poll(t.to);
            if (got.code == kCodeLeftDown) down = got;
            if (got.code == kCodeLeftUp) up = got;
        }
        EXPECT_EQ(down.code, kCodeLeftDown) << "tap at row " << t.row;
        EXPECT_EQ(down.mouseY, t.messageY) << "tap at row " << t.row;
        EXPECT_EQ(down.mouseX, 150) << "tap at row " << t.row;
        EXPECT_EQ(up.code, kCodeLeftUp) << "tap at row " << t.row;
    }
    m.set_frontend(nullptr);
}

TEST_F(FocusTest, KeyWaitsWhileNoWindowIsActive) {
    win_to_front(page);
    m.keyboard.press("x");
    EXPECT_EQ(msg_get(page), nullptr);
    // The key is left in the keyboard, not dropped, so it can still be delivered once the page is
    // active.
    EXPECT_TRUE(m.keyboard.has_key());
    win_mark_active(page);
    Message got = poll(page);
    EXPECT_EQ(got.msgClass, kMsgKey);
    EXPECT_EQ(got.code, 'x');
}

// Extended keys arrive as a zero and a scan code and are reported as 256 plus that code: F1 is 256
// + 59 = 315, Delete 256 + 83 = 339. The others keep their ASCII value.
TEST_F(FocusTest, KeyCodes) {
    win_to_front(page);
    win_mark_active(page);
    struct Case {
        const char* key;
        uint16_t code;
    } cases[] = {{"F1", 315}, {"Delete", 339}, {"F10", 324}, {"q", 'q'}, {"Q", 'Q'}, {"Enter", 13}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m.keyboard.press(c.key));
        Message got = poll(page);
        EXPECT_EQ(got.msgClass, kMsgKey) << c.key;
        EXPECT_EQ(got.code, c.code) << c.key;
        EXPECT_FALSE(m.keyboard.has_key()) << c.key << ": both halves are read in one poll";
    }
}

TEST_F(FocusTest, MailboxKeepsOnlyTheLatest) {
    win_to_front(page);
    move(200, 100);
    poll(page);
    right(true);
    // Left without a reply, so the next event finds the record still pending and overwrites it.
    Message* first = msg_get(page);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->code, kCodeRightDown);
    move(201, 100);
    Message* second = msg_get(page);
    EXPECT_EQ(second, first) << "one record per window";
    EXPECT_EQ(second->msgClass, kMsgMouseMove);
    msg_reply(second);
    msg_reply(second);  // twice is harmless
    EXPECT_EQ(page->pendingMessage, nullptr);
}

TEST_F(FocusTest, RequesterMakesOtherWindowsDeaf) {
    Gadget okButton = ok;
    // Cuts the copy off from the fixture's second gadget, so the requester has one button.
    okButton.next = nullptr;
    Requester req{};
    req.left = 100;
    req.top = 50;
    req.width = 100;
    req.height = 50;
    req.gadgets = &okButton;
    win_to_front(page);
    win_to_front(front);  // the front window covers 0..99 x 0..49
    // Opened on the page, which lies behind the front window; from here on the front window no
    // longer takes the presses made over it.
    ASSERT_EQ(req_open(&req, page), 1);
    move(20, 20);  // over the front window, which has no requester
    press();
    poll(front);
    EXPECT_EQ(front->pendingMessage, nullptr);
    EXPECT_EQ(page->pendingMessage, nullptr) << "outside the requester: no window is hit";
    release();
    poll(front);
    EXPECT_FALSE(gad_tracking().pressed);

    // The button covers columns 110 to 139 and rows 60 to 69, so (115, 65) is inside it.
    move(115, 65);  // the requester's button (10, 10 from its corner)
    press();
    poll(page);
    release();
    Message got = poll(page);
    EXPECT_EQ(got.msgClass, kMsgGadgetUp);
    EXPECT_EQ(got.gadget, &okButton);
    req_close(&req, page);
}

}  // namespace
