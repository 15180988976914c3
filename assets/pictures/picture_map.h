// Reads one interface picture kept as a text pixel map.
//
// Lines starting with '#' are comments. The first other line is the header:
//
//   picture NAME WIDTH HEIGHT depth=D pick=PLANES [on=PLANES]
//   pointer NAME WIDTH HEIGHT hot=X,Y
//
// PLANES lists plane digits ("012", "0", "02"; "-" for none). A picture
// writes planes 0 .. D-1: the picked ones take their bits from the map, the
// others are all set where "on" names them and all clear elsewhere. A
// pointer has four colour planes, at most 16 x 16 pixels, and its hot spot
// inside the image. Then HEIGHT rows of WIDTH characters follow, one per
// pixel: a hexadecimal colour digit, or '.' for a transparent pointer pixel.
//
// A colour whose bits disagree with the planes the picture carries (plane 1
// set in a picture that only picks planes 0 and 2, say) would be drawn as
// another colour than the map shows, so it is an error, like every other
// slip: the error names the line, and the build stops.
//
// Standard library only: the generator is a host program built before the
// rest, and the tests read the same code.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace picmap {

struct Picture {
    bool pointer = false;
    std::string name;
    int width = 0, height = 0;
    int depth = 0;
    unsigned pick = 0;    // bit p: plane p comes from the map
    unsigned onOff = 0;   // bit p: plane p's value where it is not picked
    int hotX = 0, hotY = 0;
    std::vector<uint8_t> pixels;  // width * height colours, row by row; 0 = transparent for pointers

    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct Result {
    bool ok = false;
    std::string error;  // "line N: what is wrong" when !ok
    Picture picture;
};

constexpr int kPointerSize = 16;
constexpr int kPointerPlanes = 4;

namespace detail {

inline int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// A positive decimal number of at most four digits, or -1.
inline int number(std::string_view s) {
    if (s.empty() || s.size() > 4) return -1;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "012" -> 0b111, "-" -> 0; -1 for anything else (repeats, planes above 3).
inline int planes(std::string_view s) {
    if (s == "-") return 0;
    if (s.empty()) return -1;
    int bits = 0;
    for (char c : s) {
        if (c < '0' || c > '3') return -1;
        int b = 1 << (c - '0');
        if (bits & b) return -1;
        bits |= b;
    }
    return bits;
}

inline bool identifier(std::string_view s) {
    if (s.empty() || !((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The one value a pixel may have in a plane the map does not supply.
inline bool colour_fits(const Picture& p, int colour) {
    for (int plane = 0; plane < 4; ++plane) {
        int bit = (colour >> plane) & 1;
        if (plane >= p.depth) {
            if (bit) return false;
        } else if (!(p.pick & (1u << plane))) {
            if (bit != static_cast<int>((p.onOff >> plane) & 1)) return false;
        }
    }
    return true;
}

inline std::string header_error(Picture& p, const std::vector<std::string_view>& w) {
    if (w.size() < 4 || (w[0] != "picture" && w[0] != "pointer"))
        return "expected \"picture NAME WIDTH HEIGHT depth=D pick=PLANES [on=PLANES]\" or "
               "\"pointer NAME WIDTH HEIGHT hot=X,Y\"";
    p.pointer = w[0] == "pointer";
    if (!identifier(w[1])) return "the name \"" + std::string(w[1]) + "\" is not a C++ identifier";
    p.name = std::string(w[1]);
    p.width = number(w[2]);
    p.height = number(w[3]);
    if (p.width <= 0 || p.height <= 0) return "width and height must be positive numbers";
    bool haveDepth = false, havePick = false, haveHot = false;
    for (size_t i = 4; i < w.size(); ++i) {
        std::string_view f = w[i];
        size_t eq = f.find('=');
        std::string_view key = f.substr(0, eq), val = eq == std::string_view::npos ? "" : f.substr(eq + 1);
        if (!p.pointer && key == "depth" && !haveDepth) {
            p.depth = number(val);
            if (p.depth < 1 || p.depth > 4) return "depth must be 1 to 4";
            haveDepth = true;
        } else if (!p.pointer && key == "pick" && !havePick) {
            int b = planes(val);
            if (b < 0) return "pick=" + std::string(val) + " is no list of planes 0 to 3";
            p.pick = static_cast<unsigned>(b);
            havePick = true;
        } else if (!p.pointer && key == "on") {
            int b = planes(val);
            if (b < 0) return "on=" + std::string(val) + " is no list of planes 0 to 3";
            p.onOff = static_cast<unsigned>(b);
        } else if (p.pointer && key == "hot" && !haveHot) {
            size_t comma = val.find(',');
            if (comma == std::string_view::npos) return "hot= wants X,Y";
            p.hotX = number(val.substr(0, comma));
            p.hotY = number(val.substr(comma + 1));
            if (p.hotX < 0 || p.hotY < 0) return "hot= wants X,Y";
            haveHot = true;
        } else {
            return "unknown or repeated field \"" + std::string(f) + "\"";
        }
    }
    if (p.pointer) {
        if (!haveHot) return "a pointer needs hot=X,Y";
        if (p.width > kPointerSize || p.height > kPointerSize) return "a pointer is at most 16 x 16";
        if (p.hotX >= p.width || p.hotY >= p.height) return "the hot spot lies outside the pointer";
        p.depth = kPointerPlanes;
        p.pick = 0xF;
        return "";
    }
    if (!haveDepth || !havePick) return "a picture needs depth= and pick=";
    unsigned inDepth = (1u << p.depth) - 1;
    if (p.pick & ~inDepth) return "a picked plane lies beyond the depth";
    if (p.onOff & ~inDepth) return "an 'on' plane lies beyond the depth";
    if (p.pick & p.onOff) return "a plane is both picked and 'on'";
    return "";
}

}  // namespace detail

inline Result parse(std::string_view text) {
    Result res;
    Picture& p = res.picture;
    auto fail = [&](int line_no, const std::string& what) {
        res.ok = false;
        res.error = "line " + std::to_string(line_no) + ": " + what;
        return res;
    };

    bool header = false;
    int row = 0, line_no = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line[0] == '#') continue;

        if (!header) {
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            std::string e = detail::header_error(p, detail::words(line));
            if (!e.empty()) return fail(line_no, e);
            p.pixels.reserve(static_cast<size_t>(p.width) * p.height);
            header = true;
            continue;
        }
        if (row == p.height) {
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            return fail(line_no, "more than " + std::to_string(p.height) + " rows");
        }
        if (static_cast<int>(line.size()) != p.width)
            return fail(line_no, "row " + std::to_string(row) + " has " + std::to_string(line.size()) +
                                     " characters, not " + std::to_string(p.width));
        for (int x = 0; x < p.width; ++x) {
            char ch = line[x];
            int colour = detail::hex_digit(ch);
            std::string where = "row " + std::to_string(row) + ", column " + std::to_string(x) + ": ";
            if (p.pointer) {
                // '.' alone stands for transparent, so a stray 0 is not taken for it silently.
                if (ch == '.') colour = 0;
                else if (colour <= 0) return fail(line_no, where + "'" + std::string(1, ch) + "' is neither '.' nor 1-f");
            } else if (colour < 0) {
                return fail(line_no, where + "'" + std::string(1, ch) + "' is no colour digit 0-f");
            }
            if (!detail::colour_fits(p, colour))
                return fail(line_no, where + "colour " + std::string(1, ch) + " needs planes this picture does not carry");
            p.pixels.push_back(static_cast<uint8_t>(colour));
        }
        ++row;
    }
    if (!header) return fail(line_no, "no header line");
    if (row != p.height)
        return fail(line_no, "the map ends after " + std::to_string(row) + " of " + std::to_string(p.height) + " rows");
    res.ok = true;
    return res;
}

// The words of the picture in the layout the image drawing reads: for each
// picked plane in ascending order, each row from the top, ceil(width / 16)
// words, bit 15 of the first word the leftmost pixel. A pointer always has
// four planes of sixteen one-word rows, and a fifth plane left clear for the
// opacity mask that the pointer code fills in.
inline std::vector<uint16_t> words(const Picture& p) {
    std::vector<uint16_t> out;
    int perRow = p.pointer ? 1 : (p.width + 15) / 16;
    int rows = p.pointer ? kPointerSize : p.height;
    for (int plane = 0; plane < 4; ++plane) {
        if (!(p.pick & (1u << plane))) continue;
        for (int y = 0; y < rows; ++y)
            for (int w = 0; w < perRow; ++w) {
                uint16_t v = 0;
                for (int b = 0; b < 16; ++b) {
                    int x = w * 16 + b;
                    if (y < p.height && x < p.width && ((p.at(x, y) >> plane) & 1)) v |= static_cast<uint16_t>(0x8000u >> b);
                }
                out.push_back(v);
            }
    }
    if (p.pointer) out.resize(out.size() + kPointerSize, 0);
    return out;
}

}  // namespace picmap
