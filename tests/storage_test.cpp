// Frame stores in ordinary and expanded memory: store, show over the
// background, show alone and fill, and where storage_new puts a frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ems/ems.h"
#include "gfx/storage.h"
#include "paint/editor_buffers.h"
#include "support/machine_fixture.h"

namespace {

using testsupport::MachineTest;

// Draws a picture on one display page, puts it in a frame store, shows it on another page and
// compares the pixels with what the colour functions give. The number of expanded pages set here
// decides where storage_new puts a frame, so the same tests run once for ordinary and once for
// expanded memory. Frame holds the data pointer and mask that every store call is handed. The last
// tests shrink one memory or the other to check the fallback, the refusal and that everything is
// given back.
pc::Config with_memory(int emsPages, uint32_t convKb = 65536) {
    pc::Config c = testsupport::headless_config();
    c.ems_pages = emsPages;
    c.conv_kb = convKb;
    return c;
}

// Must agree with the segments in framePage and showPage: 0xA400 lies 0x400 paragraphs above
// 0xA000, which is offset 0x4000.
constexpr uint16_t kFramePage = 0x4000;  // display page 2
constexpr uint16_t kShowPage = 0x6000;   // display page 3

// Blocks of 40 by 25 pixels in colours 0 to 7, so plane 3 is left free for show to use.
uint8_t background_colour(int x, int y) { return uint8_t((x / 40 + y / 25) & 7); }
// Blocks of 10 by 10 pixels whose column xor row divides by 6 are colour 0, the see-through
// colour; the rest are diagonal stripes. Block (0, 0) is see-through, while pixel (20, 0) has 2
// xor 0 = 2 and gets 20 & 7 = 4.
uint8_t frame_colour(int x, int y) { return uint8_t(((x / 10) ^ (y / 10)) % 6 == 0 ? 0 : (x + y) & 7); }

// A store with the frame record's fields beside it, as the frame table keeps them.
struct Frame {
    StorageMethod* s = nullptr;
    uint8_t* data = nullptr;
    uintptr_t mask = 0;
    uint32_t size = 24000;
    explicit Frame(StorageMethod* method) : s(method) {
        if (!s) return;
        data = s->buffer;
        // The mask follows three planes of 8000 bytes. In ordinary memory that is an address; in
        // expanded memory it is an offset into the second page, since the first holds 16000 of the
        // 24000 plane bytes.
        mask = data ? reinterpret_cast<uintptr_t>(data + 24000) : 8000;
    }
};

class Storage : public MachineTest, public ::testing::WithParamInterface<int> {
protected:
    Storage() : MachineTest(with_memory(GetParam())) {}
    void SetUp() override {
        MachineTest::SetUp();
        // Has to come after the base SetUp, which binds the machine whose expanded memory is asked
        // for.
        ems_init();
        background.assign(24000, 0);
        // Packs the colours as three planes one after another, the leftmost pixel in the top bit.
        // Pixel (9, 1) in plane 2 is byte 16000 + 40 + 1 = 16041, bit 0x40.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                for (int p = 0; p < 3; ++p)
                    if (background_colour(x, y) >> p & 1) background[8000 * p + y * 40 + x / 8] |= uint8_t(0x80 >> (x % 8));
        backgroundBuffer = background.data();
    }
    void TearDown() override {
        // The global only borrows the vector, so it is cleared before the vector goes.
        backgroundBuffer = nullptr;
        MachineTest::TearDown();
    }
    void draw(uint16_t base, uint8_t (*colour)(int, int)) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) set_pixel(base, x, y, colour(x, y));
    }
    // Pixels of the shown page that are not what `want` gives.
    template <class F>
    int pixels_unlike(uint16_t base, F want) const {
        int bad = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) bad += pixel(base, x, y) != want(x, y);
        return bad;
    }
    BitMap framePage{40, 200, 0, 3, 0, {pc::FarPtr{0xA400, 0}}};
    BitMap showPage{40, 200, 0, 3, 0, {pc::FarPtr{0xA600, 0}}};
    std::vector<uint8_t> background;
};

TEST_P(Storage, FrameShowsOverTheBackgroundAndAlone) {
    bool inEms = GetParam() > 0;
    Frame f(storage_new(kFrameStoreBytes));
    ASSERT_NE(f.s, nullptr);
    // A store has either a buffer or a page: expanded frames have a null buffer, ordinary ones
    // page -1.
    EXPECT_EQ(f.s->buffer != nullptr, !inEms);
    EXPECT_EQ(f.s->page, inEms ? 0 : -1);

    fill_display(0);
    draw(kFramePage, frame_colour);
    EXPECT_EQ(f.s->store(&framePage, &f.data, f.size, &f.mask, f.s->page), 24000u);
    EXPECT_TRUE(at_rest());

    // With every bit set beforehand, a bit that show should clear but leaves alone is counted as a
    // wrong pixel.
    fill_display(0xFF);
    f.s->show(&showPage, &f.data, &f.mask, f.s->page);
    // Plane 3 ends up set just where the background shows through; the frame's own colours have it
    // clear.
    EXPECT_EQ(pixels_unlike(kShowPage, [](int x, int y) {
                  uint8_t c = frame_colour(x, y);
                  return uint8_t(c ? c : 8 | background_colour(x, y));
              }),
              0);
    EXPECT_TRUE(at_rest());

    fill_display(0xFF);
    f.s->showAlone(&showPage, &f.data, f.s->page);
    // Shown alone, the frame has plane 3 set everywhere, and its colour 0 comes out as 8 instead
    // of the background.
    EXPECT_EQ(pixels_unlike(kShowPage, [](int x, int y) { return uint8_t(8 | frame_colour(x, y)); }), 0);
    EXPECT_TRUE(at_rest());
    storage_free(f.s);
}

TEST_P(Storage, AllColourZeroFrameShowsTheBackgroundWithPlane3Set) {
    Frame f(storage_new(kFrameStoreBytes));
    ASSERT_NE(f.s, nullptr);
    fill_display(0);
    f.s->store(&framePage, &f.data, f.size, &f.mask, f.s->page);
    // Starting from zero this time, so the plane 3 bits found below must have been written by
    // show.
    fill_display(0x00);
    f.s->show(&showPage, &f.data, &f.mask, f.s->page);
    EXPECT_EQ(pixels_unlike(kShowPage, [](int x, int y) { return uint8_t(8 | background_colour(x, y)); }), 0);
    storage_free(f.s);
}

TEST_P(Storage, NewBlankFrameIsFilledLikeAnEmptyPicture) {
    Frame f(storage_new(kFrameStoreBytes));
    ASSERT_NE(f.s, nullptr);
    // For an expanded store data is null, so the cast gives 0, the offset where the planes begin.
    f.s->fill(reinterpret_cast<uintptr_t>(f.data), 0x5A, 24000, f.s->page);
    // A set mask bit lets the background through. show therefore gives pure background below,
    // although the planes hold 0x5A: the mask decides, not the colours.
    f.s->fill(f.mask, 0xFF, 8000, f.s->page);
    fill_display(0);
    f.s->showAlone(&showPage, &f.data, f.s->page);
    // Steps of 997 bytes sample nine places in each plane, in different columns because 997 is no
    // multiple of the 40-byte row.
    for (int p = 0; p < 3; ++p)
        for (uint32_t off = 0; off < 8000; off += 997) EXPECT_EQ(m.vga.plane_byte(p, kShowPage + off), 0x5A);
    f.s->show(&showPage, &f.data, &f.mask, f.s->page);
    EXPECT_EQ(pixels_unlike(kShowPage, [](int x, int y) { return uint8_t(8 | background_colour(x, y)); }), 0);
    storage_free(f.s);
}

INSTANTIATE_TEST_SUITE_P(BothMemories, Storage, ::testing::Values(0, 1000),
                         [](const auto& info) { return info.param ? std::string("Expanded") : std::string("Ordinary"); });

class StorageChoice : public MachineTest {
protected:
    explicit StorageChoice(const pc::Config& c) : MachineTest(c) {}
};

class SmallPool : public StorageChoice {
protected:
    SmallPool() : StorageChoice(with_memory(4)) {}
};

TEST_F(SmallPool, FullPoolFallsBackToOrdinaryMemoryAndFreedPairsComeBack) {
    // With four pages there is room for one frame only: the first store gets page 0, the second
    // falls back to a buffer.
    ASSERT_EQ(ems_init(), 2);
    StorageMethod* a = storage_new(kFrameStoreBytes);
    StorageMethod* b = storage_new(kFrameStoreBytes);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->page, 0);
    EXPECT_EQ(a->buffer, nullptr);
    EXPECT_EQ(b->page, -1);
    EXPECT_NE(b->buffer, nullptr);
    storage_free(a);
    StorageMethod* c = storage_new(kFrameStoreBytes);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->page, 0);
    storage_free(b);
    storage_free(c);
}

TEST_F(SmallPool, ExpandedFillOfThePlanesSpansBothPages) {
    ASSERT_EQ(ems_init(), 2);
    StorageMethod* s = storage_new(kFrameStoreBytes);
    ASSERT_NE(s, nullptr);
    // The mask is filled first, so a plane fill that ran past its 24000 bytes would overwrite it
    // and be caught at e1[8000].
    s->fill(8000, 0x11, 8000, s->page);  // the mask
    s->fill(0, 0x22, 24000, s->page);    // the planes
    // The pair has to be mapped before its bytes can be read through the two physical pages.
    ems_map_pair(s->page);
    uint8_t* e0 = pc::host_ptr(ems_phys_addr(0));
    uint8_t* e1 = pc::host_ptr(ems_phys_addr(1));
    EXPECT_EQ(e0[0], 0x22);
    EXPECT_EQ(e0[15999], 0x22);
    // Each page carries 16000 bytes, so the fill goes on in the second page and leaves the end of
    // the first untouched.
    EXPECT_EQ(e0[16000], 0);
    EXPECT_EQ(e1[0], 0x22);
    EXPECT_EQ(e1[7999], 0x22);
    EXPECT_EQ(e1[8000], 0x11);
    EXPECT_EQ(e1[15999], 0x11);
    storage_free(s);
}

struct Budget {
    uint32_t convKb;
    bool made;
};
class LowMemory : public StorageChoice, public ::testing::WithParamInterface<Budget> {
protected:
    LowMemory() : StorageChoice(with_memory(0, GetParam().convKb)) {}
};

TEST_P(LowMemory, OrdinaryStoreNeedsItsBlockAndTheReserve) {
    ems_init();
    // Measured after ems_init, so that only what the store takes is counted.
    uint32_t before = pc::dos_farcoreleft();
    StorageMethod* s = storage_new(kFrameStoreBytes);
    EXPECT_EQ(s != nullptr, GetParam().made);
    if (s) {
        // Both the frame's block and the StorageMethod record come out of this memory.
        EXPECT_EQ(pc::dos_farcoreleft(), before - kFrameStoreBytes - sizeof(StorageMethod));
        storage_free(s);
    }
    // Nothing stays taken: a failed store gives its record back.
    EXPECT_EQ(pc::dos_farcoreleft(), before);
}

// 9 KB: not even the reserve; 20 KB: the reserve but not 32000 bytes.
INSTANTIATE_TEST_SUITE_P(Budgets, LowMemory, ::testing::Values(Budget{9, false}, Budget{20, false}, Budget{40, true}),
                         [](const auto& info) { return std::to_string(info.param.convKb) + "kb"; });

}  // namespace
