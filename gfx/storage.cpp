/*
 * Moves a frame between a display page and its store, which is either an expanded-memory pair or
 * an ordinary buffer. storage_new tries for a pair first, falls back to the buffer, and sets four
 * function pointers to match; storage_free returns whichever was taken. Both sets share their
 * signatures: the ordinary one works on the pointers passed in and ignores page, while the
 * expanded one maps the pair named by page on every call and ignores data and mask.
 */
#include "gfx/storage.h"

#include <cstring>
#include <new>

#include "ems/ems.h"
#include "gfx/blit.h"
#include "paint/editor_buffers.h"
#include "pc/pc.h"
#include "shell/geometry.h"

namespace {

constexpr uint16_t P = kPlaneBytes;
constexpr uint8_t kMaskPlane = 3;

// --- ordinary memory: planes at P x i of the buffer, the mask after them ---

uint32_t conv_store(const BitMap* bitmap, uint8_t** data, uint32_t, uintptr_t* mask, int16_t) {
    auto* m = reinterpret_cast<uint8_t*>(*mask);
    // Set before the loop because the same mask is handed to the store of each plane in turn; this
    // also drops what an earlier frame left in it.
    std::memset(m, 0xFF, P);
    for (uint8_t i = 0; i < numPlanes; ++i) gfx_store_plane(bitmap->planes[0], *data + P * i, m, P, i);
    return uint32_t(numPlanes) * P;
}

void conv_show(const BitMap* bitmap, uint8_t** data, uintptr_t* mask, int16_t) {
    auto* m = reinterpret_cast<const uint8_t*>(*mask);
    for (uint8_t i = 0; i < numPlanes; ++i)
        gfx_show_plane_keyed(*data + P * i, bitmap->planes[0], m, P, i, backgroundBuffer);
    gfx_copy_plane(m, bitmap->planes[0], P, kMaskPlane);
}

void conv_fill(uintptr_t address, uint8_t value, uint32_t count, int16_t) {
    std::memset(reinterpret_cast<uint8_t*>(address), value, count);
}

void conv_show_alone(const BitMap* bitmap, uint8_t** data, int16_t) {
    for (uint8_t i = 0; i < numPlanes; ++i) gfx_copy_plane(*data + P * i, bitmap->planes[0], P, i);
}

// --- expanded memory: planes 0 and 1 in the pair's first page, plane 2 and
// the mask in its second. Laid out for three planes. ---

struct Pair {
    // Two planes of 8000 bytes fill 16000 of an expanded-memory page's 16384, so plane 2 has to
    // start the second page, with the mask 8000 bytes into it. The pointers go through the page
    // frame, which is why each operation maps its pair afresh instead of keeping them.
    uint8_t* e0;
    uint8_t* e1;
    uint8_t* mask() const { return e1 + P; }
};

Pair map_pair(int16_t page) {
    ems_map_pair(page);
    return Pair{pc::host_ptr(ems_phys_addr(0)), pc::host_ptr(ems_phys_addr(1))};
}

uint32_t ems_store(const BitMap* bitmap, uint8_t**, uint32_t, uintptr_t*, int16_t page) {
    Pair e = map_pair(page);
    std::memset(e.mask(), 0xFF, P);
    gfx_store_plane(bitmap->planes[0], e.e0, e.mask(), P, 0);
    gfx_store_plane(bitmap->planes[0], e.e0 + P, e.mask(), P, 1);
    gfx_store_plane(bitmap->planes[0], e.e1, e.mask(), P, 2);
    return uint32_t(numPlanes) * P;
}

void ems_show(const BitMap* bitmap, uint8_t**, uintptr_t*, int16_t page) {
    Pair e = map_pair(page);
    gfx_show_plane_keyed(e.e0, bitmap->planes[0], e.mask(), P, 0, backgroundBuffer);
    gfx_show_plane_keyed(e.e0 + P, bitmap->planes[0], e.mask(), P, 1, backgroundBuffer);
    gfx_show_plane_keyed(e.e1, bitmap->planes[0], e.mask(), P, 2, backgroundBuffer);
    gfx_copy_plane(e.mask(), bitmap->planes[0], P, kMaskPlane);
}

void ems_fill(uintptr_t address, uint8_t value, uint32_t count, int16_t page) {
    Pair e = map_pair(page);
    // Unlike conv_fill, address is an offset here, not a pointer. A nonzero one counts from the
    // start of the second page, so 8000 lands on the mask.
    if (address != 0) {
        std::memset(e.e1 + address, value, count);
    } else if (count > 15999) {
        // The planes do not run on from page to page: a count of 24000 becomes 16000 bytes here
        // and 8000 in the second page, stepping over the unused end of the first.
        std::memset(e.e0, value, 16000);
        std::memset(e.e1, value, count - 16000);
    } else {
        std::memset(e.e0, value, count);
    }
}

void ems_show_alone(const BitMap* bitmap, uint8_t**, int16_t page) {
    Pair e = map_pair(page);
    gfx_copy_plane(e.e0, bitmap->planes[0], P, 0);
    gfx_copy_plane(e.e0 + P, bitmap->planes[0], P, 1);
    gfx_copy_plane(e.e1, bitmap->planes[0], P, 2);
}

}  // namespace

StorageMethod* storage_new(uint32_t size) {
    // The rest of the program needs some ordinary memory to work in.
    void* reserve = pc::dos_farmalloc(kStorageReserve);
    if (!reserve) return nullptr;
    pc::dos_farfree(reserve);

    void* block = pc::dos_farmalloc(sizeof(StorageMethod));
    if (!block) return nullptr;
    auto* s = new (block) StorageMethod{};
    s->buffer = nullptr;
    // No pair held; storage_free relies on this value and on the null buffer to tell what there is
    // to give back.
    s->page = -1;

    if (emsPageCount != kEmsNoPool) {
        int16_t page = ems_alloc_pair();
        // With no pair to be had, control drops through to the ordinary buffer, the one case in
        // which size is used.
        if (page != -1) {
            s->page = page;
            s->store = ems_store;
            s->show = ems_show;
            s->fill = ems_fill;
            s->showAlone = ems_show_alone;
            return s;
        }
    }
    s->buffer = static_cast<uint8_t*>(pc::dos_farmalloc(size));
    if (!s->buffer) {
        // The half-made method is released too, so a null result leaves nothing allocated.
        pc::dos_farfree(s);
        return nullptr;
    }
    s->store = conv_store;
    s->show = conv_show;
    s->fill = conv_fill;
    s->showAlone = conv_show_alone;
    return s;
}

void storage_free(StorageMethod* method) {
    if (method->buffer)
        pc::dos_farfree(method->buffer);
    else if (method->page != -1)
        ems_free_pair(method->page);
    // Freed without a destructor call, which suffices because the struct holds nothing but plain
    // pointers and a number.
    pc::dos_farfree(method);
}
