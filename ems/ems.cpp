/*
 * Claims one block of expanded memory through interrupt 67h and lends it out as page pairs. A
 * successful ems_init sets the handle and page count on which the pool calls rest. The page number
 * from ems_alloc_pair is then mapped, and later given back, by that same number.
 */
#include "ems/ems.h"

#include <cstring>

#include "gfx/storage.h"
#include "movie/frame_table.h"
#include "pc/pc.h"

int16_t emsPageCount = kEmsNoPool;
uint16_t emsHandle = 0;
uint8_t emsPairs[kEmsMaxPages / 2];

namespace {

constexpr int kEmsInt = 0x67;
constexpr char kDeviceName[] = "EMMXXXX0";
constexpr uint16_t kDeviceNameOffset = 10;

// Calls the manager; true when it answers AH = 0.
bool emm(uint8_t service, pc::REGS& r) {
    r.h.ah = service;
    pc::int86(kEmsInt, &r, &r);
    return r.h.ah == 0;
}

// Without a pool this is (-1 + 1) / 2 = 0, so allocation finds nothing and freeing does nothing.
int16_t pair_count() { return int16_t((emsPageCount + 1) / 2); }

}  // namespace

int ems_present() {
    pc::FarPtr vector = pc::dos_getvect(kEmsInt);
    // The manager's device header starts its handler's segment, with the name at offset 10; the
    // vector's own offset is not needed.
    pc::FarPtr name{vector.seg, kDeviceNameOffset};
    for (int i = 0; i < 8; ++i)
        if (pc::peekb(name + uint16_t(i)) != uint8_t(kDeviceName[i])) return 0;
    return 1;
}

int16_t ems_init() {
    emsPageCount = kEmsNoPool;
    if (!ems_present()) return kEmsNoPool;
    pc::REGS r{};
    if (!emm(0x46, r)) return kEmsNoPool;
    r = {};
    if (!emm(0x42, r)) return kEmsNoPool;
    uint16_t freePages = r.x.bx;
    // With 9 pages free, 9 / 2 - 1 = 3 pairs, so 6 pages are claimed.
    if (freePages < 4) return kEmsNoPool;
    // Leave at least two pages to other programs.
    int16_t pages = freePages >= kEmsMaxPages ? kEmsMaxPages : int16_t((freePages / 2 - 1) * 2);
    r = {};
    if (!emm(0x41, r)) return kEmsNoPool;
    r = {};
    r.x.bx = uint16_t(pages);
    if (!emm(0x43, r)) return kEmsNoPool;
    emsHandle = r.x.dx;
    emsPageCount = pages;
    std::memset(emsPairs, 0, sizeof emsPairs);
    return emsPageCount;
}

int ems_shutdown() {
    pc::REGS r{};
    r.x.dx = emsHandle;
    return emm(0x45, r) ? 1 : 0;
}

int16_t ems_alloc_pair() {
    for (int16_t i = 0; i < pair_count(); ++i) {
        if (emsPairs[i] == 0) {
            emsPairs[i] = 1;
            return int16_t(2 * i);
        }
    }
    return -1;
}

void ems_free_pair(int16_t page) {
    if (page >= 0 && page / 2 < pair_count()) emsPairs[page / 2] = 0;
}

int ems_map_pair(int16_t page) {
    for (uint8_t phys = 0; phys < 2; ++phys) {
        pc::REGS r{};
        r.h.al = phys;
        r.x.bx = uint16_t(page + phys);
        r.x.dx = emsHandle;
        if (!emm(0x44, r)) return 0;
    }
    return 1;
}

pc::FarPtr ems_phys_addr(int n) {
    pc::REGS r{};
    emm(0x41, r);
    // Service 41h gives the page frame's segment; 1024 paragraphs make one 16 KB page.
    return pc::FarPtr{uint16_t(r.x.bx + 1024 * n), 0};
}

uint8_t* ems_map_frame(const FrameRecord* frame) {
    const StorageMethod* method = frame->method;
    if (!method || method->page == -1) return reinterpret_cast<uint8_t*>(frame->mask);
    ems_map_pair(method->page);
    // The pointer shows this frame only until another pair is mapped over it.
    return pc::host_ptr(ems_phys_addr(1)) + kMaskInPair;
}
