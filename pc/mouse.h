// The mouse driver (interrupt 33h): reset, position, press and release
// counters, ranges, the event handler and the display page. The host's
// pointer and buttons come in through host_move / host_button; movement
// reaches the program's handler at the machine's interrupt windows.
#pragma once
#include <cstdint>

#include "pc/types.h"

namespace pc {

class Machine;

class Mouse {
public:
    // Event bits, as the driver passes them to the handler in AX and as the
    // handler's mask selects them.
    enum : uint16_t {
        kMoved = 0x01,
        kLeftDown = 0x02,
        kLeftUp = 0x04,
        kRightDown = 0x08,
        kRightUp = 0x10,
    };

    explicit Mouse(Machine& m) : m_(m) {}
    void reset_device();                    // power-on state

    void int33(REGS& r, const HostRefs* refs);

    // Host side. Position in the driver's coordinates (x 0..639 in mode 0Dh's
    // virtual width, y 0..199); buttons 0 = left, 1 = right.
    void host_move(int x, int y);
    // A pointing device that tells where it is rather than how far it moved
    // (any desktop pointer, a tablet, a touch screen): the screen pixel
    // (column, row) it is over. Where the program counts the rows of the
    // split screen's strip (it moves the mouse there itself as the pointer
    // crosses into it), a place over the strip is the strip's row.
    void host_place(int column, int row);
    void host_button(int button, bool down);
    // Called at every interrupt window: runs the handler if movement waits.
    void deliver();

    int x() const { return x_; }
    int y() const { return y_; }
    uint16_t buttons() const { return buttons_; }
    uint16_t page() const { return page_; }
    bool installed() const;

private:
    void reset_driver();
    // Keeps the position inside the ranges; tells the front-end when the
    // program's own call moved the pointer.
    void clip_position();
    void move_to(int x, int y);
    // The first screen row of the rows the program counts from: 0, or the
    // strip's first row once the program has moved the mouse into it.
    int rows_from() const;
    void counter(REGS& r, const uint16_t* counts, const int* xs, const int* ys, uint16_t* out_counts);
    static void set_range(int lo, int hi, int* min, int* max);

    Machine& m_;
    int x_ = 0, y_ = 0;
    int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
    uint16_t buttons_ = 0;
    uint16_t presses_[2] = {0, 0}, releases_[2] = {0, 0};
    int press_x_[2] = {0, 0}, press_y_[2] = {0, 0}, release_x_[2] = {0, 0}, release_y_[2] = {0, 0};
    MouseHandler handler_ = nullptr;
    uint16_t handler_mask_ = 0;
    uint16_t pending_events_ = 0;
    bool in_handler_ = false;
    bool changed_since_poll_ = false;  // the mouse changed since the last input poll
    uint32_t keys_at_poll_ = 0;        // the keyboard's count of keys at the last input poll
    uint16_t page_ = 0;
    // The program's own moves shift its rows by the strip's first row as
    // the pointer crosses into the strip and back. The shift is taken at
    // the next place the host reports, when the strip it names is shown.
    int shift_ = 0;
    int moved_shift_ = 0;
    bool moved_ = false;
    // The host's last place, once it has told one: after a move of the
    // program's own the pointer goes back under it at the next poll.
    bool placed_ = false;
    int place_column_ = 0, place_row_ = 0;
};

}  // namespace pc
