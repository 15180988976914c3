#include "ui/input.h"

#include "pc/pc.h"
#include "ui/gadget.h"
#include "ui/mouse_driver.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {
bool mouse_found = false;
int16_t held = 0;                  // the left button was down at the last poll
int16_t last_x = 0, last_y = 0;    // the last raw position read
}

int input_init() {
    mouse_found = false;
    if (!mdrv_present()) {
        ptr_state().hideCount = -1;
        return 0;
    }
    mouse_found = true;
    ptr_state().hideCount = 1;
    mdrv_reset();
    mdrv_set_x_range(0, 638);
    mdrv_set_y_range(0, 199);
    mdrv_set_pos(100, 50);
    ptr_show();
    MouseState at;
    mdrv_get(&at);
    last_x = at.x;
    last_y = at.y;
    held = 0;
    gad_tracking_clear();
    return 1;
}

void input_shutdown() {
    // The reset also removes the movement handler.
    if (ptr_state().hideCount != -1) mdrv_present();
    mouse_found = false;
}

namespace {

enum class Button { None, LeftDown, LeftUp, RightDown, RightUp };

// The counters are cleared as they are read; a release is read before its
// press, so a click made between two polls cancels out.
Button read_button_event() {
    MouseCount c;
    mdrv_releases(0, &c);
    int left = -int(c.count);
    mdrv_presses(0, &c);
    left += c.count;
    mdrv_releases(1, &c);
    int right = -int(c.count);
    mdrv_presses(1, &c);
    right += c.count;
    if (left > 0) return Button::LeftDown;
    if (left < 0) return Button::LeftUp;
    if (right > 0) return Button::RightDown;
    if (right < 0) return Button::RightUp;
    return Button::None;
}

void clear_press() {
    GadgetTracking& t = gad_tracking();
    held = 0;
    t.pressed = 0;
    t.knobDrag = 0;
}

// The mailbox holds one message, the latest. The gadget field is written
// only for gadget messages.
void post(Window* w, Message* m, uint32_t msgClass, uint16_t code, int16_t x, int16_t y) {
    m->msgClass = msgClass;
    m->code = code;
    m->qualifier = 0;
    m->mouseX = x;
    m->mouseY = y;
    m->window = w;
    w->pendingMessage = m;
}

void post_gadget(Window* w, Message* m, uint32_t msgClass, Gadget* g, int16_t x, int16_t y) {
    post(w, m, msgClass, 0, x, y);
    m->gadget = g;
}

// Crossing the split line: while the pointer is inside the shown panel the
// driver counts panel rows and the pointer lives on page 0, where the
// panel's surface is shown.
void cross_split(Window* panel, int16_t x, int16_t* y, int16_t* startSlot) {
    WindowLayer& layer = win_layer();
    if (layer.pointerAbovePanel && *y > int16_t(panel->splitLine)) {
        *y = int16_t(*y - panel->splitLine);
        if (!playing) ptr_hide();
        ptr_set_page(0);
        mdrv_set_pos(x, *y);
        ptr_show();
        *startSlot = 0;
        layer.pointerAbovePanel = 0;
    } else if (!layer.pointerAbovePanel && *y == 0) {
        *y = int16_t(panel->splitLine);
        ptr_hide();
        ptr_set_page(layer.rememberedPage);
        mdrv_set_pos(x, *y);
        if (!playing) ptr_show();
        *startSlot = 1;
        layer.pointerAbovePanel = 1;
    } else if (!layer.pointerAbovePanel && *y >= panel->height) {
        *y = int16_t(panel->height - 1);
        ptr_hide();
        ptr_set_page(0);
        mdrv_set_pos(x, *y);
        ptr_show();
    }
}

// Keys go to the window that a left press last made active: the front
// window, or with a panel shown the panel or the window behind it.
void mark_key_focus(Window* panel) {
    WindowLayer& layer = win_layer();
    Window* w;
    if (panel)
        w = layer.pointerAbovePanel && !held ? panel->next : panel;
    else
        w = layer.head;
    if (w) win_mark_active(w);
}

// One key for the active window, read whole: an extended key is 0, then
// its code. Without an active window the key waits in the buffer.
void poll_key() {
    if (!pc::dos_kbhit()) return;
    WindowLayer& layer = win_layer();
    for (int s = 0; s < kWindowSlots; ++s) {
        WindowSlot* slot = layer.slots[s];
        if (!slot || !(slot->window->flags & kWinActive)) continue;
        int code = pc::dos_getch();
        if (code == 0) code = kCodeExtendedKey + pc::dos_getch();
        Message* m = layer.ports[s];
        post(slot->window, m, kMsgKey, uint16_t(code), m->mouseX, m->mouseY);
        return;
    }
}

}  // namespace

void input_poll() {
    WindowLayer& layer = win_layer();
    GadgetTracking& t = gad_tracking();
    bool drag = t.knobDrag && t.gadget && t.window;
    Window* panel = layer.panelShown ? layer.shownPanel : nullptr;
    // Above a shown panel the search skips it (it is in slot 0).
    int16_t startSlot = drag || !panel ? 0 : layer.pointerAbovePanel;

    Button event = read_button_event();
    MouseState at;
    mdrv_get(&at);
    int16_t x = at.x, y = at.y;
    bool moved = x != last_x || y != last_y;
    last_x = x;
    last_y = y;

    if (panel) cross_split(panel, x, &y, &startSlot);
    if (event == Button::LeftDown) mark_key_focus(panel);
    // Only the active panel hears panel rows; the others are given display rows.
    if (panel && !layer.pointerAbovePanel && !(panel->flags & kWinActive)) y = int16_t(y + panel->splitLine);
    x = int16_t(uint16_t(x) >> 1);

    bool made = false;
    for (int s = startSlot; s < kWindowSlots; ++s) {
        WindowSlot* slot = layer.slots[s];
        if (!slot) {
            // A release outside every window still ends the press.
            if (event != Button::LeftUp) continue;
            if (t.pressed) {
                if (t.gadget) gad_track(t.window, t.gadget, x, y, held);
                clear_press();
                break;
            }
            clear_press();
            continue;
        }
        Window* w = slot->window;
        bool inside = x >= slot->x0 && x < slot->x1 && y >= slot->y0 && y < slot->y1 &&
                      (layer.openRequesters == 0 || w->requester);
        if (!inside && !(drag && w == t.window)) continue;
        Message* m = layer.ports[s];

        if (event == Button::LeftDown) {
            Gadget* g = gad_find_at(x, y, nullptr, w, held);
            if (g) {
                if (g->activation & kActivateOnPress) {
                    post_gadget(w, m, kMsgGadgetDown, g, x, y);
                    made = true;
                }
                t.pressed = 1;
                if (t.knobDrag) gad_refresh(g, w, nullptr, 1);
            } else {
                post(w, m, kMsgMouseButton, kCodeLeftDown, x, y);
                made = true;
            }
            break;
        }
        if (event == Button::RightDown || event == Button::RightUp) {
            post(w, m, kMsgMouseButton, event == Button::RightDown ? kCodeRightDown : kCodeRightUp, x, y);
            made = true;
            break;
        }
        if (event == Button::LeftUp) {
            bool wasDrag = t.knobDrag != 0;
            Gadget* up = nullptr;
            if (t.pressed) {
                if (t.knobDrag && t.gadget) {
                    gad_track(t.window, t.gadget, x, y, held);
                    up = t.gadget;
                } else {
                    up = gad_find_at(x, y, nullptr, t.window ? t.window : w, held);
                }
            }
            if (up && (up->activation & kActivateOnRelease))
                post_gadget(w, m, kMsgGadgetUp, up, x, y);
            else
                post(w, m, kMsgMouseButton, kCodeLeftUp, x, y);
            made = true;
            held = 0;
            t.pressed = 0;
            if (wasDrag) {
                t.knobDrag = 0;
                if (t.gadget) gad_refresh(t.gadget, w, nullptr, 1);
            }
            break;
        }
        if (!moved) continue;
        if (drag) {
            if (w != t.window) continue;
            w->mouseY = y;
            w->mouseX = x;
            post(w, m, kMsgMouseMove, 0, x, y);
            made = true;
            gad_track(t.window, t.gadget, x, y, held);
        } else {
            w->mouseY = int16_t(w->splitLine + y);
            w->mouseX = x;
            post(w, m, kMsgMouseMove, 0, x, int16_t(y + w->splitLine));
            made = true;
        }
        break;
    }

    if (event == Button::LeftDown) held = 1;
    if (!made) poll_key();
}
