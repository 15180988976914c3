// Reads the text pixel map of the 8 x 8 font: for each of the 256 codes in
// order, a header line "0xNN description" and then 8 rows of 8 characters,
// '#' for a set pixel and '.' for a clear one, top row first. Blank lines
// between glyphs are allowed. Anything else is an error that names the line,
// so a slip in a hand edit stops the build instead of shipping a bad glyph.
//
// Standard library only: the generator is a host program built before the
// rest, and the tests read the same code.
#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace fontmap {

constexpr int kGlyphs = 256;
constexpr int kRows = 8;
using Table = std::array<unsigned char, kGlyphs * kRows>;

struct Result {
    bool ok = false;
    std::string error;  // "line N: what is wrong" when !ok
    Table bytes{};      // glyph c's rows at 8 * c, bit 7 = leftmost pixel
};

namespace detail {

inline int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code a header line names, or -1 if the line is no header.
inline int header_code(std::string_view line) {
    if (line.size() < 4 || line[0] != '0' || (line[1] != 'x' && line[1] != 'X')) return -1;
    int hi = hex_digit(line[2]), lo = hex_digit(line[3]);
    if (hi < 0 || lo < 0) return -1;
    if (line.size() > 4 && line[4] != ' ' && line[4] != '\t') return -1;
    return hi * 16 + lo;
}

inline std::string hex2(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", v);
    return buf;
}

}  // namespace detail

inline Result parse(std::string_view text) {
    Result res;
    auto fail = [&](int line_no, const std::string& what) {
        res.ok = false;
        res.error = "line " + std::to_string(line_no) + ": " + what;
        return res;
    };

    int code = 0;       // the glyph being read, or the next one expected
    int row = kRows;    // rows read of it; kRows = waiting for a header
    int line_no = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (row == kRows) {
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            if (code == kGlyphs)
                return fail(line_no, "more after the last glyph, " + detail::hex2(kGlyphs - 1));
            int c = detail::header_code(line);
            if (c < 0)
                return fail(line_no, "expected the header of glyph " + detail::hex2(code) +
                                         " (\"0xNN description\"), found \"" + std::string(line) + "\"");
            if (c != code)
                return fail(line_no, "glyph " + detail::hex2(c) + " out of order, expected " + detail::hex2(code));
            row = 0;
            continue;
        }

        if (detail::header_code(line) >= 0)
            return fail(line_no, "glyph " + detail::hex2(code) + " ends after " + std::to_string(row) + " of 8 rows");
        if (line.size() != kRows)
            return fail(line_no, "row " + std::to_string(row) + " of glyph " + detail::hex2(code) + " has " +
                                     std::to_string(line.size()) + " characters, not 8");
        unsigned char bits = 0;
        for (int x = 0; x < 8; ++x) {
            char ch = line[x];
            if (ch == '#') {
                bits |= static_cast<unsigned char>(0x80 >> x);
            } else if (ch != '.') {
                return fail(line_no, "row " + std::to_string(row) + " of glyph " + detail::hex2(code) +
                                         ": '" + std::string(1, ch) + "' is neither '#' nor '.'");
            }
        }
        res.bytes[code * kRows + row] = bits;
        if (++row == kRows) ++code;
    }
    if (row != kRows)
        return fail(line_no, "glyph " + detail::hex2(code) + " ends after " + std::to_string(row) + " of 8 rows");
    if (code != kGlyphs)
        return fail(line_no, "the map ends after " + std::to_string(code) + " of 256 glyphs");
    res.ok = true;
    return res;
}

}  // namespace fontmap
