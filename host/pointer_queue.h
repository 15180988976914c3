// What the host's pointing device did, in order, handed to the PC's mouse
// as fast as the program's input polls can take it. The program learns of
// the mouse only when it polls, so two rules keep its view whole:
// - a press goes in only once a poll has read the place the device last
//   moved to: a pen or a finger comes down at a new place, and when that
//   place lies across a strip's edge the program needs one poll there to
//   count the strip's rows before the press lands;
// - a release goes in only once a poll has read its press: a tap, or a
//   click quicker than the program's loop, is still a click.
// Each press and release is made at its own place.
#pragma once
#include <cstdint>
#include <deque>

namespace pc {
class Mouse;
}

namespace host {

class PointerQueue {
public:
    // Screen pixel (column, row) the device is over.
    void place(pc::Mouse& mouse, int column, int row);
    // Button 0 = left, 1 = right, at that screen pixel (a move there first
    // when the device was last elsewhere).
    void button(pc::Mouse& mouse, int button, bool down, int column, int row);
    // The program starts an input poll.
    void poll(pc::Mouse& mouse);

private:
    struct Event {
        enum Kind { Place, Down, Up } kind;
        int button, column, row;
    };
    void flush(pc::Mouse& mouse);

    std::deque<Event> events_;
    uint64_t polls_ = 0;           // input polls started
    uint64_t placed_at_ = 0;       // polls_ when the device last moved
    uint64_t pressed_at_[2] = {0, 0};
    int column_ = -1, row_ = -1;   // the last place queued
};

}  // namespace host
