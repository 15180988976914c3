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
    static constexpr uint32_t kPageSize = 0x4000;
    static constexpr int kPhysPages = 4;
    static constexpr int kMaxHandles = 255;

    // Status codes in AH.
    enum : uint8_t {
        kOk = 0x00,
        kBadHandle = 0x83,
        kBadFunction = 0x84,
        kNoHandles = 0x85,
        kTooManyPages = 0x87,   // more than the manager has at all
        kNotEnoughFree = 0x88,  // more than are free now
        kZeroPages = 0x89,
        kBadLogicalPage = 0x8A,
        kBadPhysicalPage = 0x8B,
    };

    explicit Ems(Machine& m) : m_(m) {}
    void reset(int pages);  // 0 = no manager installed
    void int67(REGS& r);
    bool installed() const { return total_pages_ > 0; }

private:
    void allocate(REGS& r);
    void map(REGS& r);
    void release(REGS& r);
    bool valid_handle(uint16_t h) const;
    uint8_t* frame_page(int phys);
    void write_back_all();

    Machine& m_;
    int total_pages_ = 0;
    std::vector<std::vector<uint8_t>> pages_;   // logical page storage, held while allocated
    struct Handle { bool used = false; std::vector<int> pages; };
    std::vector<Handle> handles_;               // index = handle number; 0 is never given out
    std::vector<int> free_pages_;
    int mapped_[kPhysPages] = {-1, -1, -1, -1}; // logical page (global index) per physical page
};

}  // namespace pc
