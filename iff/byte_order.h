// Byte order of the files we write. Every 16- and 32-bit field in a picture
// or exposure-sheet file is big-endian; these routines reverse fields in
// place, so a record is swapped, written and swapped back, or read and
// swapped once. Each takes the address of the field's first byte.
#pragma once
#include <cstdint>

void swap_bytes(uint8_t* a, uint8_t* b);
void swap_word(uint8_t* p);          // one 16-bit field
void swap_long(uint8_t* p);          // one 32-bit field: bytes 0<->3, 1<->2
void swap_form_header(uint8_t* p);   // 12 bytes: identifier, size, form type
void swap_chunk_header(uint8_t* p);  // 8 bytes: identifier, size
void swap_bmhd(uint8_t* p);          // the 16-bit fields of the 20-byte BMHD; single bytes stay
