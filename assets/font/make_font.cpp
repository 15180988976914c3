// Turns the text pixel map of the 8 x 8 font into the C++ table the PC's
// ROM is filled from, or into a picture of all 256 glyphs for checking the
// font by eye.
//
//   make_font MAP.txt OUT.cpp          the table pc::kFont8x8
//   make_font --view MAP.txt OUT.pgm   16 x 16 glyphs, 3 x scale, grey grid
//
// To look at the font: build-x/assets/font/make_font --view
// assets/font/cp437_8x8.txt /tmp/font.pgm && pnmtopng /tmp/font.pgm > /tmp/font.png
//
// A malformed map is reported with its line number and nothing is written,
// so the build stops and keeps no half-made table.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "font_map.h"

namespace {

bool read_file(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool write_file(const char* path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    out.close();
    return static_cast<bool>(out);
}

std::string table_source(const fontmap::Table& t) {
    std::string s =
        "// Made at build time from assets/font/cp437_8x8.txt by make_font; edit the map, not this.\n"
        "namespace pc {\n"
        "extern const unsigned char kFont8x8[2048];\n"
        "const unsigned char kFont8x8[2048] = {\n";
    char buf[16];
    for (int c = 0; c < fontmap::kGlyphs; ++c) {
        std::snprintf(buf, sizeof buf, "    /* %02X */", c);
        s += buf;
        for (int r = 0; r < fontmap::kRows; ++r) {
            std::snprintf(buf, sizeof buf, " 0x%02X,", t[c * fontmap::kRows + r]);
            s += buf;
        }
        s += '\n';
    }
    s += "};\n}  // namespace pc\n";
    return s;
}

// Glyphs in black on white, one grey pixel line between cells, so that
// joins between box-drawing neighbours and the spacing column both show.
std::string view_pgm(const fontmap::Table& t) {
    constexpr int kScale = 3, kCell = 8 * kScale + 1, kSide = 16 * kCell + 1;
    std::string px(static_cast<size_t>(kSide) * kSide, static_cast<char>(160));
    for (int c = 0; c < fontmap::kGlyphs; ++c) {
        int ox = (c % 16) * kCell + 1, oy = (c / 16) * kCell + 1;
        for (int y = 0; y < 8 * kScale; ++y)
            for (int x = 0; x < 8 * kScale; ++x) {
                bool set = t[c * 8 + y / kScale] & (0x80 >> (x / kScale));
                px[static_cast<size_t>(oy + y) * kSide + ox + x] = static_cast<char>(set ? 0 : 255);
            }
    }
    return "P5\n" + std::to_string(kSide) + " " + std::to_string(kSide) + "\n255\n" + px;
}

}  // namespace

int main(int argc, char** argv) {
    bool view = argc == 4 && std::string(argv[1]) == "--view";
    if (argc != 3 && !view) {
        std::fprintf(stderr, "usage: make_font MAP.txt OUT.cpp | make_font --view MAP.txt OUT.pgm\n");
        return 2;
    }
    const char* map_path = argv[view ? 2 : 1];
    const char* out_path = argv[view ? 3 : 2];

    std::string text;
    if (!read_file(map_path, text)) {
        std::fprintf(stderr, "make_font: cannot read %s\n", map_path);
        return 1;
    }
    fontmap::Result font = fontmap::parse(text);
    if (!font.ok) {
        std::fprintf(stderr, "%s: %s\n", map_path, font.error.c_str());
        return 1;
    }
    if (!write_file(out_path, view ? view_pgm(font.bytes) : table_source(font.bytes))) {
        std::fprintf(stderr, "make_font: cannot write %s\n", out_path);
        return 1;
    }
    return 0;
}
