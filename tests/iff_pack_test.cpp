// ByteRun1 packing of one row: the packer's choices byte for byte, and
// rows that decode back to what was packed.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "iff/picture.h"
#include "support/machine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Packs rows with pack_row and checks them against bytes worked out by hand, then against a
// decoder written here. pack() pokes the row into the machine's memory, since the packer reads
// through a far pointer, and checks that the source moved by the row's size and the destination by
// the returned count. KnownRows pins down the packer's choices, which a round trip through
// unpack() cannot see.
class PackRow : public testsupport::MachineTest {
protected:
    // Packs `row` from ordinary memory at 2000:0000.
    Bytes pack(const Bytes& row) {
        pc::FarPtr at{0x2000, 0};
        for (size_t i = 0; i < row.size(); ++i) pc::pokeb(at + uint16_t(i), row[i]);
        Bytes out(512);
        pc::FarPtr source = at;
        uint8_t* dest = out.data();
        uint32_t n = pack_row(&source, &dest, uint32_t(row.size()));
        EXPECT_EQ(source, at + uint16_t(row.size()));
        EXPECT_EQ(dest, out.data() + n);
        out.resize(n);
        return out;
    }
};

Bytes counting(int n, int from = 0) {
    Bytes b;
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(from + i));
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

TEST_F(PackRow, KnownRows) {
    struct Case {
        const char* what;
        Bytes row, packed;
    };
    // A control byte of 0 to 127 precedes that many literals plus one; a negative n repeats the
    // next byte 1 - n times, so 0xD9 (-39) gives 40 copies. Packets stop at 128 bytes: 200 splits
    // into 128 (0x81) and 72 (0xB9). A pair stays inside a literal because {1, 2, 2, 3} takes 5
    // bytes whole and 6 split.
    const Case cases[] = {
        {"40 equal bytes", Bytes(40, 0x11), {0xD9, 0x11}},
        {"40 different bytes", counting(40), cat({{0x27}, counting(40)})},
        {"two equal bytes first", cat({{7, 7}, counting(3, 1)}), {0xFF, 7, 0x02, 1, 2, 3}},
        {"three equal inside a literal", {1, 2, 3, 3, 3, 4}, {0x01, 1, 2, 0xFE, 3, 0x00, 4}},
        {"two equal inside a literal", {1, 2, 2, 3}, {0x03, 1, 2, 2, 3}},
        {"one byte", {9}, {0x00, 9}},
        {"130 different bytes", counting(130), cat({{0x7F}, counting(128), {0x01, 128, 129}})},
        {"200 equal bytes", Bytes(200, 5), {0x81, 5, 0xB9, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(pack(c.row), c.packed) << c.what;
}

Bytes unpack(const Bytes& packed) {
    Bytes out;
    for (size_t i = 0; i < packed.size();) {
        int8_t n = int8_t(packed[i++]);
        if (n >= 0) {
            EXPECT_LE(i + size_t(n) + 1, packed.size());
            out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i) + n + 1);
            i += size_t(n) + 1;
        } else {
            // -128 is ByteRun1's no-op code, so the packer must not emit it as a repeat.
            EXPECT_NE(n, -128);
            out.insert(out.end(), size_t(1 - n), packed[i++]);
        }
    }
    return out;
}

TEST_F(PackRow, RowsOfRunsDecodeToThemselves) {
    std::mt19937 rng(7);
    for (int t = 0; t < 300; ++t) {
        Bytes row;
        size_t length = 1 + rng() % 400;
        while (row.size() < length) {
            uint8_t v = uint8_t(rng() % 4);
            // About one run in three may reach 200 bytes, past the 128-byte packet limit; the
            // others are 1 to 3 long, around the point where a repeat replaces a literal.
            size_t run = rng() % 3 == 0 ? 1 + rng() % 200 : 1 + rng() % 3;
            row.insert(row.end(), std::min(run, length - row.size()), v);
        }
        Bytes packed = pack(row);
        ASSERT_EQ(unpack(packed), row) << "row " << t;
    }
}

}  // namespace
