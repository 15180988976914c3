// Big-endian fields reversed in place; the BMHD's single bytes stay put.
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "iff/byte_order.h"

TEST(ByteOrder, FieldsAreReversedInPlace) {
    std::array<uint8_t, 20> b;
    std::iota(b.begin(), b.end(), 0);

    auto w = b;
    swap_word(w.data());
    EXPECT_EQ((std::array<uint8_t, 3>{w[0], w[1], w[2]}), (std::array<uint8_t, 3>{1, 0, 2}));

    auto form = b;
    swap_form_header(form.data());
    const std::array<uint8_t, 13> formWant{3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 12};
    EXPECT_TRUE(std::equal(formWant.begin(), formWant.end(), form.begin()));

    auto chunk = b;
    swap_chunk_header(chunk.data());
    const std::array<uint8_t, 9> chunkWant{3, 2, 1, 0, 7, 6, 5, 4, 8};
    EXPECT_TRUE(std::equal(chunkWant.begin(), chunkWant.end(), chunk.begin()));

    // w h x y | planes masking compression pad | transparent | aspect x y | page w h
    auto bmhd = b;
    swap_bmhd(bmhd.data());
    const std::array<uint8_t, 20> bmhdWant{1, 0, 3, 2, 5, 4, 7, 6, 8, 9, 10, 11, 13, 12, 14, 15, 17, 16, 19, 18};
    EXPECT_EQ(bmhd, bmhdWant);
}
