// The mouse driver. The driver's own cursor is never drawn: the program
// draws its pointer itself from the movement handler.
#include "pc/mouse.h"

#include <algorithm>
#include <utility>

#include "pc/machine.h"

namespace pc {

void Mouse::reset_device() {
    buttons_ = 0;
    reset_driver();
}

// What service 00h does: everything but the buttons' physical state.
void Mouse::reset_driver() {
    for (int b = 0; b < 2; ++b) {
        presses_[b] = releases_[b] = 0;
        press_x_[b] = press_y_[b] = release_x_[b] = release_y_[b] = 0;
    }
    handler_ = nullptr;
    handler_mask_ = 0;
    pending_events_ = 0;
    min_x_ = 0;
    max_x_ = 639;
    min_y_ = 0;
    max_y_ = 199;
    x_ = 320;
    y_ = 100;
    page_ = 0;
    shift_ = moved_shift_ = 0;
    moved_ = false;
}

bool Mouse::installed() const { return m_.config().mouse; }

void Mouse::set_range(int lo, int hi, int* min, int* max) {
    if (lo > hi) std::swap(lo, hi);
    *min = lo;
    *max = hi;
}

void Mouse::clip_position() {
    x_ = std::clamp(x_, min_x_, max_x_);
    y_ = std::clamp(y_, min_y_, max_y_);
}

int Mouse::rows_from() const {
    int shift = moved_ ? moved_shift_ : shift_;
    // Only a shift to a strip on the screen holds: a move of the program's
    // own elsewhere (the pointer put somewhere at start) or a strip that
    // has gone leaves the rows the screen's.
    return shift != 0 && shift == m_.vga.strip_first_row() ? shift : 0;
}

// Services 05h and 06h: the count since the last call and where the last
// event of that kind happened; reading clears the count.
void Mouse::counter(REGS& r, const uint16_t* counts, const int* xs, const int* ys,
                    uint16_t* out_counts) {
    uint16_t b = r.x.bx;
    r.x.ax = buttons_;
    if (b > 1) {
        r.x.bx = 0;
        r.x.cx = uint16_t(x_);
        r.x.dx = uint16_t(y_);
        return;
    }
    r.x.bx = counts[b];
    r.x.cx = uint16_t(xs[b]);
    r.x.dx = uint16_t(ys[b]);
    out_counts[b] = 0;
}

void Mouse::int33(REGS& r, const HostRefs* refs) {
    switch (r.x.ax) {
        case 0x00:
            reset_driver();
            clip_position();
            r.x.ax = 0xFFFF;
            r.x.bx = 2;
            break;
        case 0x03:
            r.x.bx = buttons_;
            r.x.cx = uint16_t(x_);
            r.x.dx = uint16_t(y_);
            break;
        case 0x04: {
            // A move the program makes itself raises no movement event. The
            // host's pointer stays where it is: what changed is how the
            // program counts its rows.
            int before = y_;
            x_ = int16_t(r.x.cx);
            y_ = int16_t(r.x.dx);
            clip_position();
            moved_shift_ = (moved_ ? moved_shift_ : shift_) + before - y_;
            moved_ = true;
            break;
        }
        case 0x05:
            counter(r, presses_, press_x_, press_y_, presses_);
            break;
        case 0x06:
            if (r.x.bx == 0) {
                // Every input poll of the program reads this counter once:
                // the host gets its turn, and a poll that finds nothing new
                // gives the processor away instead of spinning. A pointer
                // the program moved itself (into a strip's rows and back, or
                // anywhere) is where the host's pointer is again.
                if (placed_ && moved_) host_place(place_column_, place_row_);
                m_.input_poll();
                uint32_t keys = m_.keyboard.pushed();
                if (!changed_since_poll_ && keys == keys_at_poll_) m_.idle();
                changed_since_poll_ = false;
                keys_at_poll_ = keys;
            }
            counter(r, releases_, release_x_, release_y_, releases_);
            break;
        case 0x07:
            set_range(int16_t(r.x.cx), int16_t(r.x.dx), &min_x_, &max_x_);
            clip_position();
            break;
        case 0x08:
            set_range(int16_t(r.x.cx), int16_t(r.x.dx), &min_y_, &max_y_);
            clip_position();
            break;
        case 0x0C:
            handler_mask_ = r.x.cx;
            handler_ = refs ? refs->handler : nullptr;
            pending_events_ = 0;
            break;
        case 0x1D:
            page_ = r.x.bx;
            break;
        default:
            break;
    }
}

void Mouse::host_move(int x, int y) {
    // A move in the driver's own terms (a script's): no host place holds.
    placed_ = false;
    move_to(x, y);
}

void Mouse::move_to(int x, int y) {
    x = std::clamp(x, min_x_, max_x_);
    y = std::clamp(y, min_y_, max_y_);
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    pending_events_ |= kMoved;
    changed_since_poll_ = true;
}

void Mouse::host_place(int column, int row) {
    placed_ = true;
    place_column_ = column;
    place_row_ = row;
    shift_ = rows_from();
    moved_ = false;
    move_to(2 * column, row - shift_);  // the driver's x runs 0..639 in this mode
}

void Mouse::host_button(int button, bool down) {
    if (button < 0 || button > 1) return;
    uint16_t bit = uint16_t(1u << button);
    if (bool(buttons_ & bit) == down) return;
    if (down) {
        buttons_ |= bit;
        ++presses_[button];
        press_x_[button] = x_;
        press_y_[button] = y_;
        pending_events_ |= button == 0 ? kLeftDown : kRightDown;
    } else {
        buttons_ &= uint16_t(~bit);
        ++releases_[button];
        release_x_[button] = x_;
        release_y_[button] = y_;
        pending_events_ |= button == 0 ? kLeftUp : kRightUp;
    }
    changed_since_poll_ = true;
}

void Mouse::deliver() {
    // A handler that reaches an interrupt window itself gets no nested call;
    // what arrives meanwhile waits for the next window.
    if (in_handler_) return;
    uint16_t events = uint16_t(pending_events_ & handler_mask_);
    pending_events_ = 0;
    if (!handler_ || !events) return;
    in_handler_ = true;
    handler_(events, buttons_, uint16_t(x_), uint16_t(y_));
    in_handler_ = false;
}

}  // namespace pc
