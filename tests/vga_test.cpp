// The adapter as the drawing code relies on it: write modes, map mask, bit
// mask, latches, colour compare, the scan-out with start address and split.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pc/machine.h"
#include "pc/pc.h"

namespace {

// Each test gets a new machine, bound so that the free pc:: calls reach it, and put into mode 0Dh
// through int 10h. Tests may therefore leave registers changed at their end, but steps within one
// test have to restore what they alter.
struct VgaTest : ::testing::Test {
    pc::Machine m{[] {
        pc::Config c;
        c.headless = true;
        return c;
    }()};
    void SetUp() override {
        pc::bind(&m);
        pc::REGS r{};
        r.h.ah = 0;
        r.h.al = 0x0D;
        pc::int86(0x10, &r, &r);
    }
    void TearDown() override { pc::bind(nullptr); }
    // The low byte of the word goes to the index port and the high byte to the data port after it,
    // so seq(2, 0x04) sends 0x0402.
    static void seq(uint8_t i, uint8_t v) { pc::outpw(0x3C4, uint16_t(v << 8 | i)); }
    static void gc(uint8_t i, uint8_t v) { pc::outpw(0x3CE, uint16_t(v << 8 | i)); }
    // Goes to the planes through the adapter object, not through the window at A000, so the
    // picture under test does not depend on the write path being tested.
    void fill_planes(uint16_t off, uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
        m.vga.set_plane_byte(0, off, p0);
        m.vga.set_plane_byte(1, off, p1);
        m.vga.set_plane_byte(2, off, p2);
        m.vga.set_plane_byte(3, off, p3);
    }
};

constexpr pc::FarPtr at(uint16_t off) { return pc::FarPtr{0xA000, off}; }

TEST_F(VgaTest, ModeSetLeavesTheRestValues) {
    // All planes writable, plane 0 read, read and write mode 0, every bit taken from the CPU. A
    // line compare of 1023 lies below the last scan line, so there is no split.
    EXPECT_EQ(m.vga.seq(2), 0x0F);
    EXPECT_EQ(m.vga.gc(4), 0);
    EXPECT_EQ(m.vga.gc(5), 0);
    EXPECT_EQ(m.vga.gc(8), 0xFF);
    EXPECT_EQ(m.vga.line_compare(), 1023);
    EXPECT_TRUE(m.log.contains("mode 0d"));
}

struct WriteCase {
    const char* what;
    uint8_t mode, map_mask, bit_mask, value;
    uint8_t latch[4];   // what the read before the write loaded
    // Looked at only for planes in map_mask; the entries of the others are not compared.
    uint8_t expect[4];  // planes afterwards
};

TEST_F(VgaTest, WriteModesAgainstMapMaskBitMaskAndLatches) {
    const WriteCase cases[] = {
        {"mode 0, all planes", 0, 0x0F, 0xFF, 0x5A, {0, 0, 0, 0}, {0x5A, 0x5A, 0x5A, 0x5A}},
        {"mode 0, one plane", 0, 0x04, 0xFF, 0xC3, {1, 2, 3, 4}, {1, 2, 0xC3, 4}},
        {"mode 0, bit mask keeps latch bits", 0, 0x0F, 0xF0, 0xFF, {0x0F, 0x00, 0x3C, 0xC3},
         {0xFF, 0xF0, 0xFC, 0xF3}},
        {"mode 1 stores the latches", 1, 0x0B, 0x00, 0x00, {0x11, 0x22, 0x33, 0x44}, {0x11, 0x22, 0x99, 0x44}},
        {"mode 2 colour through bit mask", 2, 0x0F, 0x81, 0x05, {0x00, 0xFF, 0x00, 0xFF},
         {0x81, 0x7E, 0x81, 0x7E}},
        {"mode 2 map mask limits planes", 2, 0x03, 0xFF, 0x0F, {0, 0, 0x99, 0x99}, {0xFF, 0xFF, 0x99, 0x99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fill_planes(100, c.latch[0], c.latch[1], c.latch[2], c.latch[3]);
        fill_planes(200, 0x99, 0x99, 0x99, 0x99);
        (void)pc::peekb(at(100));  // load the latches
        // The registers are set after the latches are loaded, and the write depends on both. With
        // bit mask 0xF0, value 0xFF and latch 0x3C the plane gets 0xF0 | 0x0C = 0xFC. In mode 2
        // value 5 means 0xFF for planes 0 and 2 and 0x00 for 1 and 3, so under mask 0x81 a latch
        // of 0xFF leaves 0x7E in plane 1.
        gc(5, c.mode);
        gc(8, c.bit_mask);
        seq(2, c.map_mask);
        pc::pokeb(at(200), c.value);
        for (int p = 0; p < 4; ++p) {
            // A plane outside the map mask must still hold the 0x99 it was filled with.
            uint8_t want = (c.map_mask >> p & 1) ? c.expect[p] : 0x99;
            EXPECT_EQ(m.vga.plane_byte(p, 200), want) << "plane " << p;
        }
        gc(5, 0);
        gc(8, 0xFF);
        seq(2, 0x0F);
    }
}

TEST_F(VgaTest, ReadModesPlaneSelectAndColourCompare) {
    fill_planes(10, 0xF0, 0xCC, 0xAA, 0x00);
    for (int p = 0; p < 4; ++p) {
        gc(4, uint8_t(p));
        EXPECT_EQ(pc::peekb(at(10)), m.vga.plane_byte(p, 10));
    }
    gc(4, 0);
    // Pixel colours of byte 10, left to right: 7 3 5 1 6 2 4 0.
    gc(5, 0x08);
    // All four planes are compared, so only colour 5 matches: the third pixel from the left, bit
    // 5.
    gc(7, 0x0F);
    gc(2, 0x05);
    EXPECT_EQ(pc::peekb(at(10)), 0x20);
    gc(7, 0x01);  // only plane 0 counts: every odd colour matches
    EXPECT_EQ(pc::peekb(at(10)), 0xF0);
    gc(7, 0x00);  // nothing counts: everything matches
    EXPECT_EQ(pc::peekb(at(10)), 0xFF);
}

// The run calls (a string move's worth of bytes) against the same bytes one
// at a time: what is read, what lands in the planes, and the latches left.
TEST_F(VgaTest, RunsAnswerAsTheirBytesOneAtATime) {
    constexpr uint16_t kFrom = 0x100, kLength = 48;
    for (uint16_t i = 0; i < kLength; ++i)
        fill_planes(uint16_t(kFrom + i), uint8_t(i * 7), uint8_t(i * 13 + 1), uint8_t(~i), uint8_t(i * i));
    // The latches as the last read left them, written out by write mode 1.
    auto latches_at = [&](uint16_t to) {
        // Needs the map mask at 0x0F to show all four latches; mode 1 ignores the poked value. The
        // closing gc(5, 0) also clears the read mode, so callers set theirs again.
        gc(5, 1);
        pc::pokeb(at(to), 0);
        gc(5, 0);
        std::array<uint8_t, 4> l{};
        for (int p = 0; p < 4; ++p) l[size_t(p)] = m.vga.plane_byte(p, to);
        return l;
    };
    struct Read {
        const char* what;
        uint8_t readMap, mode, colourDontCare;
    };
    for (Read c : {Read{"plane 0", 0, 0, 0}, Read{"plane 2", 2, 0, 0}, Read{"colour compare", 0, 0x08, 0x05}}) {
        gc(4, c.readMap);
        gc(5, c.mode);
        gc(7, c.colourDontCare);
        // Colour 3 compared on planes 0 and 2 only: plane 0 must be set and plane 2 clear, which
        // colours 1, 3, 9 and 11 meet.
        gc(2, 0x03);
        std::vector<uint8_t> run(kLength), single(kLength);
        pc::fmemread(run.data(), at(kFrom), kLength);
        gc(5, 0);
        // Taken before the single reads, which load the latches afresh. Both ways should end with
        // the four bytes at kFrom + 47.
        auto afterRun = latches_at(0x3000);
        gc(5, c.mode);
        for (uint16_t i = 0; i < kLength; ++i) single[i] = pc::peekb(at(uint16_t(kFrom + i)));
        gc(5, 0);
        EXPECT_EQ(run, single) << c.what;
        EXPECT_EQ(afterRun, latches_at(0x3001)) << c.what;
    }
    gc(4, 0);
    gc(7, 0x0F);
    struct Write {
        const char* what;
        uint8_t mapMask;
    };
    std::vector<uint8_t> bytes(kLength);
    for (uint16_t i = 0; i < kLength; ++i) bytes[i] = uint8_t(i * 31 + 5);
    for (Write c : {Write{"one plane", 0x04}, Write{"two planes", 0x03}, Write{"every plane", 0x0F}}) {
        // Write mode 0 and a full bit mask are in force here, so only the map mask decides what
        // lands.
        seq(2, c.mapMask);
        pc::fmemset(at(0x5000), 0x5A, kLength);
        pc::fmemcpy(at(0x6000), bytes.data(), kLength);
        for (uint16_t i = 0; i < kLength; ++i) {
            pc::pokeb(at(uint16_t(0x7000 + i)), 0x5A);
            pc::pokeb(at(uint16_t(0x8000 + i)), bytes[i]);
        }
        // Planes outside the mask are compared too, so a run that spills into them shows up.
        for (int p = 0; p < 4; ++p)
            for (uint16_t i = 0; i < kLength; ++i) {
                EXPECT_EQ(m.vga.plane_byte(p, 0x5000u + i), m.vga.plane_byte(p, 0x7000u + i)) << c.what << " fill";
                EXPECT_EQ(m.vga.plane_byte(p, 0x6000u + i), m.vga.plane_byte(p, 0x8000u + i)) << c.what << " copy";
            }
    }
    seq(2, 0x0F);
}

TEST_F(VgaTest, LatchedCopyMovesAllPlanes) {
    fill_planes(0x2000, 1, 2, 3, 4);
    gc(5, 1);
    // One read fills all four latches and one write stores them; the byte passed between the two
    // is ignored.
    pc::pokeb(at(0x4000), pc::peekb(at(0x2000)));
    gc(5, 0);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(m.vga.plane_byte(p, 0x4000), p + 1);
}

TEST_F(VgaTest, PaletteMappingOfMode0D) {
    // Colours 8-15 show through DAC registers 16-23.
    EXPECT_EQ(m.vga.attribute(7), 7);
    EXPECT_EQ(m.vga.attribute(8), 0x10);
    EXPECT_EQ(m.vga.attribute(15), 0x17);
    // Red goes into register 16 only, so the pixel is red just when colour 8 is looked up there.
    // The 6-bit 63 comes out as 255.
    m.vga.set_dac(0x10, 63, 0, 0);
    fill_planes(0, 0, 0, 0, 0x80);  // pixel (0,0) colour 8
    pc::ScanOut out;
    m.vga.scan_out(out);
    EXPECT_EQ(out.pixels[0].r, 255);
    EXPECT_EQ(out.pixels[0].g, 0);
}

TEST_F(VgaTest, ScanOutFollowsStartAddressAndSplitLine) {
    // Page 2 holds colour 1 on its first row, page 0 colour 2.
    for (int x = 0; x < 40; ++x) {
        // Forty bytes make one row of 320 pixels. Pages are 0x2000 bytes apart, which puts page 2
        // at 0x4000.
        m.vga.set_plane_byte(0, uint16_t(0x4000 + x), 0xFF);
        m.vga.set_plane_byte(1, uint16_t(x), 0xFF);
    }
    pc::REGS r{};
    r.h.ah = 0x05;
    r.h.al = 2;
    pc::int86(0x10, &r, &r);
    EXPECT_EQ(m.vga.start_address(), 0x4000);
    std::array<uint8_t, 320 * 200> idx;
    m.vga.scan_indices(idx);
    EXPECT_EQ(idx[0], 1);
    EXPECT_EQ(idx[320], 0);

    // Split at 2 x 157: rows 157 on come from address 0.
    pc::outpw(0x3D4, uint16_t((314 & 0xFF) << 8 | 0x18));
    // Bits 8 and 9 of the line sit in registers 7 and 9 among other settings, hence the read
    // before each write. 314 is 0x13A: low byte 0x3A, bit 8 set, bit 9 clear.
    pc::outp(0x3D4, 0x07);
    pc::outp(0x3D5, uint8_t((pc::inp(0x3D5) & ~0x10) | ((314 >> 8 & 1) << 4)));
    pc::outp(0x3D4, 0x09);
    pc::outp(0x3D5, uint8_t((pc::inp(0x3D5) & ~0x40) | ((314 >> 9 & 1) << 6)));
    EXPECT_EQ(m.vga.line_compare(), 314);
    m.vga.scan_indices(idx);
    EXPECT_EQ(idx[0], 1);
    // Row 156 still belongs to page 2, row 157 is the first row at address 0, and row 158 is the
    // empty one after it.
    EXPECT_EQ(idx[156 * 320], 0);
    EXPECT_EQ(idx[157 * 320], 2);
    EXPECT_EQ(idx[158 * 320], 0);
}

TEST_F(VgaTest, RetraceBitFollowsTheClock) {
    int sets = 0, clears = 0;
    uint8_t last = pc::inp(0x3DA) & 8;
    for (int i = 0; i < 2000; ++i) {
        uint8_t now = pc::inp(0x3DA) & 8;
        // Counts changes of the bit, not reads that find it set, since one retrace can span many
        // reads.
        if (now && !last) ++sets;
        if (!now && last) ++clears;
        last = now;
    }
    // 2000 reads of 50 us: 100 ms, seven frames at 70 Hz.
    EXPECT_GE(sets, 6);
    EXPECT_LE(sets, 8);
    EXPECT_GE(m.retraces(), 6u);
}

TEST_F(VgaTest, Mode13IsLinear) {
    pc::REGS r{};
    r.h.al = 0x13;
    pc::int86(0x10, &r, &r);
    // One byte is one pixel, with no planes involved; the values wrap to 0 at pixel 256.
    for (uint16_t i = 0; i < 320; ++i) pc::pokeb(at(i), uint8_t(i));
    pc::pokeb(at(320 * 199 + 319), 77);
    std::array<uint8_t, 320 * 200> idx;
    m.vga.scan_indices(idx);
    EXPECT_EQ(idx[5], 5);
    EXPECT_EQ(idx[255], 255);
    EXPECT_EQ(idx[64000 - 1], 77);
    EXPECT_EQ(pc::peekb(at(255)), 255);
}

TEST_F(VgaTest, DisplayInfoPerAdapter) {
    pc::REGS r{};
    r.h.ah = 0x12;
    r.h.bl = 0x10;
    pc::int86(0x10, &r, &r);
    // BL gives the memory in 64 KB steps less one: 3 for 256 KB, and 1 for the 128 KB adapter
    // below.
    EXPECT_EQ(r.h.bl, 3);
    r = {};
    r.x.ax = 0x1A00;
    pc::int86(0x10, &r, &r);
    EXPECT_EQ(r.h.al, 0x1A);
    EXPECT_EQ(r.h.bl, 8);

    pc::Config c;
    c.headless = true;
    c.adapter = pc::Adapter::Ega;
    c.vram_kb = 128;
    pc::Machine ega(c);
    pc::bind(&ega);
    r = {};
    r.h.ah = 0x12;
    r.h.bl = 0x10;
    pc::int86(0x10, &r, &r);
    EXPECT_EQ(r.h.bl, 1);
    r = {};
    r.x.ax = 0x1A00;
    pc::int86(0x10, &r, &r);
    // AL coming back as 0x1A is how a program knows the call is supported; an EGA must not give
    // that answer.
    EXPECT_NE(r.h.al, 0x1A);
    EXPECT_EQ(pc::peekw(pc::FarPtr{0x40, 0x63}), 0x3D4);
    // The second machine dies at the end of this test, so the binding goes back to the fixture's
    // before that.
    pc::bind(&m);
}

}  // namespace
