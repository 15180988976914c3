// Small text routines for the requester's fields and the paths built from
// them.
#pragma once
#include <cstddef>
#include <cstdint>

struct RequesterState;

// Room for drive + '\' + directory + '\' + name built from whole fields.
constexpr size_t kBuiltPathSize = 4 * 64;

// out = drive + "\" + directory + "\" + name, the directory part only when
// the field is not empty; trailing blanks of the three fields are cut
// first (in the fields themselves). At most outSize - 1 characters are
// written; returns 1 when the whole path fitted, 0 when it was cut.
int build_path(RequesterState* state, char* out, size_t outSize);

// Cuts the leading and trailing copies of blank[0] out of text and returns
// the first kept character; an all-blank text is emptied.
char* trim_text(char* text, const char* blank);
// Index of the first occurrence of part in text, or -1.
int16_t find_text(const char* text, const char* part);
// The first character that is not blank[0], or null when nothing else is left.
char* skip_leading(char* text, const char* blank);
