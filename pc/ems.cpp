// The expanded-memory manager. The page frame is plain RAM; mapping works by
// copying: a physical page's bytes go back to the logical page shown there
// before other bytes come in, so what the program wrote through the frame is
// kept.
#include "pc/ems.h"

#include <cstring>

#include "pc/machine.h"

namespace pc {

namespace {
constexpr char kDeviceName[8] = {'E', 'M', 'M', 'X', 'X', 'X', 'X', '0'};
constexpr uint32_t kVector67 = 0x67 * 4;
constexpr uint32_t kNameOffset = 10;
}  // namespace

void Ems::reset(int pages) {
    // Counts travel in 16-bit registers.
    total_pages_ = pages <= 0 ? 0 : pages > 0xFFFF ? 0xFFFF : pages;
    pages_.assign(size_t(total_pages_), {});
    handles_.assign(kMaxHandles + 1, {});
    free_pages_.clear();
    // Lowest pages first.
    for (int p = total_pages_ - 1; p >= 0; --p) free_pages_.push_back(p);
    for (int& p : mapped_) p = -1;

    uint8_t* ram = m_.ram();
    uint32_t device = uint32_t(kDeviceSeg) << 4;
    memset(ram + (uint32_t(kFrameSeg) << 4), 0, kPhysPages * kPageSize);
    if (installed()) {
        memcpy(ram + device + kNameOffset, kDeviceName, sizeof kDeviceName);
        ram[kVector67 + 0] = 0;
        ram[kVector67 + 1] = 0;
        ram[kVector67 + 2] = uint8_t(kDeviceSeg);
        ram[kVector67 + 3] = uint8_t(kDeviceSeg >> 8);
    } else {
        // No manager: the vector leads nowhere and no device name stands anywhere.
        memset(ram + device + kNameOffset, 0, sizeof kDeviceName);
        memset(ram + kVector67, 0, 4);
    }
}

bool Ems::valid_handle(uint16_t h) const {
    return h != 0 && h < handles_.size() && handles_[h].used;
}

uint8_t* Ems::frame_page(int phys) {
    return m_.ram() + (uint32_t(kFrameSeg) << 4) + uint32_t(phys) * kPageSize;
}

void Ems::write_back_all() {
    for (int p = 0; p < kPhysPages; ++p)
        if (mapped_[p] >= 0) {
            std::vector<uint8_t>& page = pages_[size_t(mapped_[p])];
            page.resize(kPageSize);
            memcpy(page.data(), frame_page(p), kPageSize);
        }
}

void Ems::allocate(REGS& r) {
    int want = r.x.bx;
    if (want == 0) {
        r.h.ah = kZeroPages;
        return;
    }
    if (want > total_pages_) {
        r.h.ah = kTooManyPages;
        return;
    }
    if (want > int(free_pages_.size())) {
        r.h.ah = kNotEnoughFree;
        return;
    }
    uint16_t h = 1;
    while (h < handles_.size() && handles_[h].used) ++h;
    if (h == handles_.size()) {
        r.h.ah = kNoHandles;
        return;
    }
    Handle& handle = handles_[h];
    handle.used = true;
    handle.pages.clear();
    for (int i = 0; i < want; ++i) {
        int page = free_pages_.back();
        free_pages_.pop_back();
        // A page holds zeros until it is first shown and written back: a
        // large allocation costs nothing until it is used.
        pages_[size_t(page)].clear();
        handle.pages.push_back(page);
    }
    r.x.dx = h;
    r.h.ah = kOk;
}

void Ems::map(REGS& r) {
    uint16_t h = r.x.dx;
    int phys = r.h.al;
    uint16_t logical = r.x.bx;
    if (!valid_handle(h)) {
        r.h.ah = kBadHandle;
        return;
    }
    if (phys >= kPhysPages) {
        r.h.ah = kBadPhysicalPage;
        return;
    }
    const Handle& handle = handles_[h];
    if (logical != 0xFFFF && logical >= handle.pages.size()) {
        r.h.ah = kBadLogicalPage;
        return;
    }
    // Every shown page goes back first, so a logical page shown twice, or
    // just written through another physical page, comes in with its latest bytes.
    write_back_all();
    if (logical == 0xFFFF) {
        mapped_[phys] = -1;
    } else {
        mapped_[phys] = handle.pages[logical];
        for (int p = 0; p < kPhysPages; ++p) {
            if (mapped_[p] != mapped_[phys]) continue;
            const std::vector<uint8_t>& page = pages_[size_t(mapped_[p])];
            if (page.empty())
                memset(frame_page(p), 0, kPageSize);
            else
                memcpy(frame_page(p), page.data(), kPageSize);
        }
    }
    r.h.ah = kOk;
}

void Ems::release(REGS& r) {
    uint16_t h = r.x.dx;
    if (!valid_handle(h)) {
        r.h.ah = kBadHandle;
        return;
    }
    Handle& handle = handles_[h];
    for (int page : handle.pages) {
        for (int& p : mapped_)
            if (p == page) p = -1;
        pages_[size_t(page)].clear();
        pages_[size_t(page)].shrink_to_fit();
        free_pages_.push_back(page);
    }
    handle = Handle{};
    r.h.ah = kOk;
}

void Ems::int67(REGS& r) {
    switch (r.h.ah) {
        case 0x40:
            r.h.ah = kOk;
            break;
        case 0x41:
            r.x.bx = kFrameSeg;
            r.h.ah = kOk;
            break;
        case 0x42:
            r.x.bx = uint16_t(free_pages_.size());
            r.x.dx = uint16_t(total_pages_);
            r.h.ah = kOk;
            break;
        case 0x43:
            allocate(r);
            break;
        case 0x44:
            map(r);
            break;
        case 0x45:
            release(r);
            break;
        case 0x46:
            r.h.al = 0x40;
            r.h.ah = kOk;
            break;
        case 0x4B: {
            uint16_t n = 0;
            for (const Handle& h : handles_) n += h.used;
            r.x.bx = n;
            r.h.ah = kOk;
            break;
        }
        default:
            r.h.ah = kBadFunction;
            break;
    }
}

}  // namespace pc
