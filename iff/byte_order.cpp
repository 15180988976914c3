#include "iff/byte_order.h"

#include <bit>

// The files are big-endian and the machine is not: reversing a field is the
// whole conversion, in either direction.
static_assert(std::endian::native == std::endian::little, "fields are converted by reversing them");

void swap_bytes(uint8_t* a, uint8_t* b) {
    uint8_t t = *a;
    *a = *b;
    *b = t;
}

void swap_word(uint8_t* p) { swap_bytes(p, p + 1); }

void swap_long(uint8_t* p) {
    swap_bytes(p, p + 3);
    swap_bytes(p + 1, p + 2);
}

void swap_form_header(uint8_t* p) {
    for (int i = 0; i < 3; ++i) swap_long(p + 4 * i);
}

void swap_chunk_header(uint8_t* p) {
    for (int i = 0; i < 2; ++i) swap_long(p + 4 * i);
}

void swap_bmhd(uint8_t* p) {
    // w, h, x, y, then (past nPlanes, masking, compression, pad) the
    // transparent colour, then (past the two aspect bytes) the page size.
    static const uint8_t kWordOffsets[] = {0, 2, 4, 6, 12, 16, 18};
    for (uint8_t off : kWordOffsets) swap_word(p + off);
}
