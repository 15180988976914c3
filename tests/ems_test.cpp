// The expanded-memory pool: detection, sizing, the pair table and mapping.
#include <gtest/gtest.h>

#include "ems/ems.h"
#include "gfx/storage.h"
#include "movie/frame_table.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "support/machine_fixture.h"

namespace {

pc::Config with_ems(int pages) {
    pc::Config c = testsupport::headless_config();
    c.ems_pages = pages;
    return c;
}

// Owns one machine per test and binds it as the current one. The destructor body runs before m is
// destroyed, so the binding is cleared while the machine still exists.
struct Bound {
    pc::Machine m;
    explicit Bound(int pages) : m(with_ems(pages)) { pc::bind(&m); }
    ~Bound() { pc::bind(nullptr); }
    uint16_t free_pages() {
        pc::REGS r{};
        // Function 42h of the EMS interrupt returns the unallocated page count in BX, so the tests
        // check the pool against the manager's own figure.
        r.h.ah = 0x42;
        pc::int86(0x67, &r, &r);
        return r.x.bx;
    }
};

TEST(EmsPool, SizedToLeaveOthersTwoPagesAndAtMost400) {
    struct Case {
        int managerPages;  // 0: no manager
        int16_t pool;
    };
    // Two pages are held back, the rest is rounded down to even and capped at 400: 7 gives 5, then
    // 4. With 3 only one would remain, not a pair, so the result is -1.
    const Case cases[] = {{0, -1}, {3, -1}, {4, 2}, {7, 4}, {399, 396}, {1000, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.managerPages);
        Bound pc(c.managerPages);
        EXPECT_EQ(ems_present(), c.managerPages > 0);
        EXPECT_EQ(ems_init(), c.pool);
        EXPECT_EQ(emsPageCount, c.pool);
        if (c.pool > 0) {
            EXPECT_EQ(pc.free_pages(), c.managerPages - c.pool);
            EXPECT_EQ(ems_shutdown(), 1);
            EXPECT_EQ(pc.free_pages(), c.managerPages);
        }
        // A pool of n pages has n / 2 pairs, no more.
        int pairs = 0;
        while (ems_alloc_pair() != -1) ++pairs;
        EXPECT_EQ(pairs, c.pool > 0 ? c.pool / 2 : 0);
    }
}

TEST(EmsPool, LowestFreePairIsTakenFirst) {
    Bound pc(1000);
    ASSERT_EQ(ems_init(), 400);
    EXPECT_EQ(ems_alloc_pair(), 0);
    EXPECT_EQ(ems_alloc_pair(), 2);
    EXPECT_EQ(ems_alloc_pair(), 4);
    // Pairs are named by their first page, hence the even numbers. The freed 2 is lower than the
    // untouched 6, so it comes back first.
    ems_free_pair(2);
    EXPECT_EQ(ems_alloc_pair(), 2);
    EXPECT_EQ(ems_alloc_pair(), 6);
}

TEST(EmsPool, PairsKeepTheirBytesAcrossMappings) {
    Bound pc(1000);
    ASSERT_EQ(ems_init(), 400);
    EXPECT_EQ(ems_phys_addr(0), (pc::FarPtr{0xE000, 0}));
    // A page is 16 KB, or 0x400 paragraphs, which puts the second window at 0xE400.
    EXPECT_EQ(ems_phys_addr(1), (pc::FarPtr{0xE400, 0}));
    uint8_t* e0 = pc::host_ptr(ems_phys_addr(0));
    uint8_t* e1 = pc::host_ptr(ems_phys_addr(1));
    ASSERT_EQ(ems_map_pair(0), 1);
    e0[5] = 0xA0;
    e1[8000] = 0xA1;
    // The pointers stay valid across mappings; only the pages behind them change.
    ASSERT_EQ(ems_map_pair(2), 1);
    EXPECT_EQ(e0[5], 0);
    e0[5] = 0xB0;
    ASSERT_EQ(ems_map_pair(0), 1);
    EXPECT_EQ(e0[5], 0xA0);
    EXPECT_EQ(e1[8000], 0xA1);
    // Past the pool's pages the manager refuses, and the second page is not tried.
    EXPECT_EQ(ems_map_pair(400), 0);
}

TEST(EmsPool, MapFrameGivesTheMaskWhereverTheFrameLives) {
    Bound pc(1000);
    ASSERT_EQ(ems_init(), 400);
    uint8_t buffer[32000];
    StorageMethod conv{buffer, nullptr, nullptr, nullptr, nullptr, -1};
    FrameRecord inConv{buffer, 24000, reinterpret_cast<uintptr_t>(buffer + 24000), &conv, 1};
    EXPECT_EQ(ems_map_frame(&inConv), buffer + 24000);

    StorageMethod ems{nullptr, nullptr, nullptr, nullptr, nullptr, 2};
    // Here 8000 is an offset into the pair's second page, whereas the conventional record holds a
    // full address.
    FrameRecord inEms{nullptr, 24000, 8000, &ems, 1};
    ASSERT_EQ(ems_map_pair(2), 1);
    pc::host_ptr(ems_phys_addr(1))[8000] = 0x77;
    // Moves pair 2 out of the windows, so 0x77 is readable below only if ems_map_frame maps it
    // back itself.
    ASSERT_EQ(ems_map_pair(0), 1);
    uint8_t* mask = ems_map_frame(&inEms);
    EXPECT_EQ(mask, pc::host_ptr(pc::FarPtr{0xE400, 8000}));
    EXPECT_EQ(*mask, 0x77);
}

}  // namespace
