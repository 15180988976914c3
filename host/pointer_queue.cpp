#include "host/pointer_queue.h"

#include "pc/mouse.h"

namespace host {

namespace {
// A change made while poll n runs is read by poll n + 1 at the latest, so
// it has been read once poll n + 2 starts.
constexpr uint64_t kReadAfter = 2;
}  // namespace

void PointerQueue::place(pc::Mouse& mouse, int column, int row) {
    column_ = column;
    row_ = row;
    events_.push_back({Event::Place, 0, column, row});
    flush(mouse);
}

void PointerQueue::button(pc::Mouse& mouse, int button, bool down, int column, int row) {
    if (button < 0 || button > 1) return;
    if (column != column_ || row != row_) place(mouse, column, row);
    events_.push_back({down ? Event::Down : Event::Up, button, column, row});
    flush(mouse);
}

void PointerQueue::poll(pc::Mouse& mouse) {
    ++polls_;
    flush(mouse);
}

void PointerQueue::flush(pc::Mouse& mouse) {
    while (!events_.empty()) {
        const Event e = events_.front();
        if (e.kind == Event::Place) {
            int x = mouse.x(), y = mouse.y();
            mouse.host_place(e.column, e.row);
            if (mouse.x() != x || mouse.y() != y) placed_at_ = polls_;
        } else if (e.kind == Event::Down) {
            if (polls_ < placed_at_ + kReadAfter) return;
            // At the device's place in the rows the program counts now
            // (it may have moved the mouse itself since).
            mouse.host_place(e.column, e.row);
            mouse.host_button(e.button, true);
            pressed_at_[e.button] = polls_;
        } else {
            if (polls_ < pressed_at_[e.button] + kReadAfter) return;
            mouse.host_place(e.column, e.row);
            mouse.host_button(e.button, false);
        }
        events_.pop_front();
    }
}

}  // namespace host
