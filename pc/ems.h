// The expanded-memory manager (interrupt 67h): the "EMMXXXX0" device name
// behind vector 67h, pages, handles and a 64 KB page frame of four 16 KB
// physical pages that show the mapped logical pages.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/types.h"

namespace pc {

class Machine;

class Ems {
public:
    static constexpr uint16_t kFrameSeg = 0xE000;
    static constexpr uint16_t kDeviceSeg = 0xC800;  // the manager's device header

    explicit Ems(Machine& m) : m_(m) {}
    void reset(int pages);  // 0 = no manager installed
    void int67(REGS& r);
    bool installed() const { return total_pages_ > 0; }

private:
    Machine& m_;
    int total_pages_ = 0;
    std::vector<std::vector<uint8_t>> pages_;   // logical page storage
    struct Handle { bool used = false; std::vector<int> pages; };
    std::vector<Handle> handles_;
    std::vector<int> free_pages_;
    int mapped_[4] = {-1, -1, -1, -1};          // logical page (global index) per physical page
};

}  // namespace pc
