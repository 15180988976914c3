/*
 * Trims the requester's text fields in place and joins them into a path. trim_text may return a
 * pointer inside the buffer it was given, so a caller that wants leading blanks gone from the
 * field must move the result down itself.
 */
#include "files/paths.h"

#include <cstdio>
#include <cstring>

#include "files/requester_state.h"

char* skip_leading(char* text, const char* blank) {
    while (*text == blank[0]) ++text;
    return *text ? text : nullptr;
}

char* trim_text(char* text, const char* blank) {
    char* start = skip_leading(text, blank);
    if (!start) {
        text[0] = '\0';
        return text;
    }
    size_t n = std::strlen(start);
    while (n > 0 && start[n - 1] == blank[0]) start[--n] = '\0';
    return start;
}

int16_t find_text(const char* text, const char* part) {
    const char* at = std::strstr(text, part);
    return at ? int16_t(at - text) : int16_t(-1);
}

int build_path(RequesterState* state, char* out, size_t outSize) {
    // Only the trailing blanks go: the fields keep their first character.
    trim_text(state->drive, " ");
    // A directory of nothing but blanks becomes empty here, which selects the shorter form below.
    trim_text(state->directory, " ");
    trim_text(state->name, " ");
    int n;
    if (state->directory[0])
        n = std::snprintf(out, outSize, "%s\\%s\\%s", state->drive, state->directory, state->name);
    else
        n = std::snprintf(out, outSize, "%s\\%s", state->drive, state->name);
    return n >= 0 && size_t(n) < outSize;
}
