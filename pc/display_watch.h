// A box of display memory the program keeps something of its own drawn in,
// over what lies beneath: its mouse pointer. Every access of the program
// that touches the box takes that away first and puts it back after (the
// handler with away = true, then false), so no picture the program draws,
// copies or reads ever meets it, and no routine has to remember to hide it.
// The handler runs as an interrupt does: it finds the adapter's registers at
// the values every drawing routine may count on, its own accesses are not
// watched, and the registers and latches are given back as they were.
#pragma once
#include <cstdint>

namespace pc {

using DisplayWatchHandler = void (*)(bool away);

class DisplayWatch {
public:
    // rows x bytes, pitch bytes apart, from linear address start.
    void set(uint32_t start, uint16_t rows, uint16_t bytes, uint16_t pitch, DisplayWatchHandler handler) {
        start_ = start;
        rows_ = rows;
        bytes_ = bytes;
        pitch_ = pitch ? pitch : bytes;
        end_ = start + uint32_t(rows ? rows - 1 : 0) * pitch_ + bytes;
        handler_ = rows && bytes ? handler : nullptr;
    }
    void clear() { handler_ = nullptr; }
    DisplayWatchHandler handler() const { return handler_; }

    // Whether n bytes upward from linear touch the box.
    bool hits(uint32_t linear, uint32_t n) const {
        if (!handler_ || linear >= end_ || linear + n <= start_) return false;
        if (n == 1) return (linear - start_) % pitch_ < bytes_;
        for (uint32_t r = 0; r < rows_; ++r) {
            uint32_t row = start_ + r * pitch_;
            if (row < linear + n && linear < row + bytes_) return true;
        }
        return false;
    }

private:
    uint32_t start_ = 0, end_ = 0;
    uint16_t rows_ = 0, bytes_ = 0, pitch_ = 1;
    DisplayWatchHandler handler_ = nullptr;
};

}  // namespace pc
