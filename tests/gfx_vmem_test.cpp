// The display-memory pool: where surfaces land, padding, giving back, and
// the latched copy.
#include <gtest/gtest.h>

#include "gfx/bitmap.h"
#include "gfx/vmem.h"
#include "support/machine_fixture.h"

namespace {

struct VmemPool : ::testing::Test {
    // The pool's state is global and would carry over from one test to the next.
    void SetUp() override { vmem_init(); }
};

TEST_F(VmemPool, FullScreensTakePagesTwoToSevenThenRunOut) {
    // A full screen takes 8000 bytes. Pages 2 to 7 have 8192 each, room for one, but page 1 has
    // 0x1F00 = 7936 free and page 0 none, so six surfaces fit in all.
    for (int page = 2; page <= 7; ++page) {
        pc::FarPtr p = vmem_alloc(320, 200);
        EXPECT_EQ(p, gfx_page_address(page)) << "surface for page " << page;
        EXPECT_EQ(gfx_page_of(p), page);
    }
    EXPECT_TRUE(vmem_alloc(320, 200).is_null());
}

TEST_F(VmemPool, PanelsShareThePageAfterItsReservedStart) {
    pc::FarPtr first = vmem_alloc(320, 43);
    pc::FarPtr second = vmem_alloc(320, 43);
    EXPECT_EQ(first, (pc::FarPtr{0xA200, 0x100}));
    EXPECT_EQ(second, (pc::FarPtr{0xA200, 0x100 + 1720}));
}

TEST_F(VmemPool, RowsArePaddedToWholeWords) {
    // Width 17 needs 3 bytes, padded to 4, and 3 rows of that make 12.
    const struct {
        uint16_t width, height, bytes;
    } cases[] = {{8, 1, 2}, {16, 1, 2}, {17, 3, 12}, {320, 43, 1720}, {1, 0, 0}};
    for (const auto& c : cases) {
        vmem_init();
        vmem_alloc(c.width, c.height);
        EXPECT_EQ(vmem_free_bytes(1), 0x1F00 - c.bytes) << c.width << " x " << c.height;
    }
}

TEST_F(VmemPool, FreeingInReverseOrderGivesEverythingBack) {
    pc::FarPtr a = vmem_alloc(320, 43);
    pc::FarPtr b = vmem_alloc(24, 10);
    // vmem_free is given the size again, and b goes back before a because it was taken last.
    vmem_free(b, 24, 10);
    vmem_free(a, 320, 43);
    EXPECT_EQ(vmem_free_bytes(1), 0x1F00);
    EXPECT_EQ(vmem_alloc(320, 43), a);
}

TEST_F(VmemPool, AnAddressOutsideDisplayMemoryChangesNoPage) {
    // A null address and one beyond the 64K window at 0xA000 are both ignored.
    vmem_free(pc::FarPtr{}, 320, 200);
    vmem_free(pc::FarPtr{0xB800, 0}, 320, 200);
    EXPECT_EQ(vmem_free_bytes(0), 0);
    EXPECT_EQ(vmem_free_bytes(1), 0x1F00);
    for (int page = 2; page < 8; ++page) EXPECT_EQ(vmem_free_bytes(page), 0x2000);
}

using VmemCopy = testsupport::MachineTest;

TEST_F(VmemCopy, LatchedCopyMovesAllFourPlanesOfEachByte) {
    // Five bytes are seeded for a copy of four: a copy that ran on would put a nonzero byte at
    // 0x6007.
    for (uint16_t i = 0; i < 5; ++i)
        for (int p = 0; p < 4; ++p) m.vga.set_plane_byte(p, 0x4000 + i, uint8_t(0x10 * p + i + 1));
    vmem_copy_latched(pc::FarPtr{0xA400, 0}, pc::FarPtr{0xA600, 3}, 4);
    for (uint16_t i = 0; i < 4; ++i)
        for (int p = 0; p < 4; ++p) EXPECT_EQ(m.vga.plane_byte(p, 0x6003 + i), 0x10 * p + i + 1);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(m.vga.plane_byte(p, 0x6007), 0) << "byte past the count";
    EXPECT_TRUE(at_rest());
}

}  // namespace
