// Turns the text pixel maps of the interface pictures into the tables the
// screens draw from, or into previews for checking them by eye.
//
//   make_pictures OUT.cpp MAP.txt...
//       the data and size constants that shell/pictures.h declares
//   make_pictures --preview DIR FONT.txt MAP.txt...
//       DIR/NAME.ppm for every picture at 4 x, in the main screen's colours
//       (pointers over the two panel colours), and DIR/main_screen.ppm and
//       DIR/question.ppm: the main screen at 3 x with every picture in its
//       place, without and with the yes/no box open
//
// assets/pictures/preview.sh runs the preview and turns the files into PNG.
//
// A malformed map is reported with its file and line and nothing is
// written, so the build stops and keeps no half-made table.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../font/font_map.h"
#include "picture_map.h"

namespace {

using picmap::Picture;

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool write_file(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    out.close();
    return static_cast<bool>(out);
}

std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", v);
    return buf;
}

std::string table_source(const std::vector<Picture>& pics) {
    std::string s =
        "// Made at build time from assets/pictures/*.txt by make_pictures; edit the maps, not this.\n"
        "#include \"shell/pictures.h\"\n";
    for (const Picture& p : pics) {
        std::vector<uint16_t> w = picmap::words(p);
        s += "\n// " + p.name + ": " + std::to_string(p.width) + " x " + std::to_string(p.height) + "\n";
        // Pointer data stays writable: the pointer code fills in its fifth plane.
        s += std::string(p.pointer ? "uint16_t k" : "extern const uint16_t k") + p.name + "Data[" +
             std::to_string(w.size()) + "] = {";
        // Whole image rows to a line, so a row of the map is a line of words.
        int perRow = p.pointer ? 1 : (p.width + 15) / 16;
        size_t perLine = static_cast<size_t>(perRow >= 4 ? perRow : perRow * (8 / perRow));
        for (size_t i = 0; i < w.size(); ++i) {
            s += (i % perLine == 0) ? "\n    " : " ";
            s += hex4(w[i]) + ",";
        }
        s += "\n};\n";
        auto constant = [&](const char* type, const char* field, int v) {
            s += "extern const " + std::string(type) + " k" + p.name + field + " = " + std::to_string(v) + ";\n";
        };
        constant("int16_t", "Width", p.width);
        constant("int16_t", "Height", p.height);
        constant("int16_t", "Depth", p.depth);
        if (p.pointer) {
            constant("int16_t", "HotX", p.hotX);
            constant("int16_t", "HotY", p.hotY);
        } else {
            constant("uint8_t", "PlanePick", static_cast<int>(p.pick));
            constant("uint8_t", "PlaneOnOff", static_cast<int>(p.onOff));
        }
    }
    return s;
}

// --- previews -----------------------------------------------------------

struct Rgb {
    unsigned char r, g, b;
};

// The main screen's palette (blue, green, red, each 0..63, as the adapter's
// DAC takes them), widened to 8 bits the way the adapter shows them.
const int kMainPalette[16][3] = {
    {4, 4, 4},   {50, 32, 50}, {56, 56, 56}, {24, 0, 24}, {12, 28, 56}, {4, 52, 56}, {24, 36, 12}, {52, 32, 0},
    {0, 0, 0},   {0, 0, 0},    {0, 0, 0},    {0, 0, 0},   {0, 0, 0},    {0, 0, 0},   {0, 0, 0},    {63, 63, 63},
};

Rgb colour(int c) {
    auto widen = [](int v) { return static_cast<unsigned char>(v * 255 / 63); };
    return {widen(kMainPalette[c][2]), widen(kMainPalette[c][1]), widen(kMainPalette[c][0])};
}

struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int width, int height, int fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    void set(int x, int y, int c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(c);
    }
    void fill(int x0, int y0, int x1, int y1, int c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
    void hline(int x0, int x1, int y, int c) { fill(x0, y, x1, y, c); }
    void vline(int x, int y0, int y1, int c) { fill(x, y0, x, y1, c); }
    void outline(int x0, int y0, int x1, int y1, int c) {
        hline(x0, x1, y0, c);
        hline(x0, x1, y1, c);
        vline(x0, y0, y1, c);
        vline(x1, y0, y1, c);
    }
    // Pointers leave their transparent pixels alone; pictures are opaque.
    void draw(const Picture& p, int x, int y) {
        for (int r = 0; r < p.height; ++r)
            for (int c = 0; c < p.width; ++c)
                if (!p.pointer || p.at(c, r)) set(x + c, y + r, p.at(c, r));
    }
    void text(const fontmap::Table& font, const std::string& s, int x, int y, int c) {
        for (size_t i = 0; i < s.size(); ++i)
            for (int r = 0; r < 8; ++r) {
                unsigned bits = font[static_cast<unsigned char>(s[i]) * 8 + r];
                for (int b = 0; b < 8; ++b)
                    if (bits & (0x80u >> b)) set(x + static_cast<int>(i) * 8 + b, y + r, c);
            }
    }
    std::string ppm(int scale) const {
        std::string s = "P6\n" + std::to_string(w * scale) + " " + std::to_string(h * scale) + "\n255\n";
        for (int y = 0; y < h * scale; ++y)
            for (int x = 0; x < w * scale; ++x) {
                Rgb c = colour(px[static_cast<size_t>(y / scale) * w + x / scale]);
                s += static_cast<char>(c.r);
                s += static_cast<char>(c.g);
                s += static_cast<char>(c.b);
            }
        return s;
    }
};

// Where the main screen shows each picture (screen coordinates, image
// offsets included).
struct Place {
    const char* name;
    int x, y;
};
const Place kMainScreen[] = {
    {"Snail", 103, 126},      {"Hare", 274, 126},          {"PlayLooped", 223, 162}, {"StepForward", 283, 162},
    {"StepBack", 253, 162},   {"FastForward", 193, 162},   {"Play", 163, 162},       {"Stop", 133, 162},
    {"Rewind", 103, 162},     {"NotchRight", 251, 126},    {"SpeedKnob", 200, 128},  {"NotchLeft", 142, 126},
    {"PencilPaper", 97, 12},  {"Brush", 170, 5},           {"Clapperboard", 237, 11}, {"Dustbin", 94, 66},
    {"ExitDoor", 250, 65},    {"FilingCabinet", 162, 60},  {"ListDown", 6, 167},     {"ListUp", 8, 13},
    {"ArrowPointer", 196, 90},
};

void main_panel(Canvas& s, const std::map<std::string, Picture>& pics, const fontmap::Table& font) {
    s.fill(0, 0, 84, 199, 1);
    s.vline(85, 0, 199, 0);
    s.outline(13, 39, 26, 163, 6);
    s.fill(14, 40, 25, 162, 3);
    s.outline(47, 14, 78, 181, 6);
    s.hline(158, 250, 141, 6);
    s.hline(158, 250, 126, 6);
    s.fill(159, 127, 251, 140, 1);
    s.outline(169, 147, 202, 157, 6);
    s.outline(207, 147, 240, 157, 6);
    s.fill(48, 15, 77, 180, 3);
    const int shadows[6][4] = {{101, 15, 159, 62}, {174, 8, 230, 55},   {241, 14, 314, 60},
                               {98, 69, 153, 115}, {166, 63, 242, 109}, {254, 68, 313, 118}};
    for (const auto& r : shadows) s.fill(r[0], r[1], r[2], r[3], 0);

    // The scroll bar's knob as the gadget layer draws it when it fills the
    // bar: a yellow top row, orange body with a yellow left edge, black
    // right column and bottom row.
    for (int y = 41; y <= 161; ++y)
        for (int x = 15; x <= 24; ++x) {
            int c = x == 24 || y == 161 ? 0 : (y == 41 || x == 15) ? 5 : 4;
            s.set(x, y, c);
        }

    // A few list rows, the second selected, and the two number boxes.
    const char* rows[] = {"1", "2", "3", "3", "4", "12", "7", "108"};
    for (int i = 0; i < 8; ++i) {
        int top = 19 + 10 * i;
        std::string t = rows[i];
        if (i == 1) s.fill(48, top, 77, top + 9, 1);
        s.text(font, t, 51 + (3 - static_cast<int>(t.size())) * 8, top + 1, i == 1 ? 3 : 5);
    }
    s.fill(170, 148, 201, 156, 1);
    s.fill(208, 148, 239, 156, 1);
    s.text(font, "2", 175 + 2 * 8, 149, 5);
    s.text(font, "002", 213, 149, 5);

    for (const Place& pl : kMainScreen) {
        auto it = pics.find(pl.name);
        if (it != pics.end()) s.draw(it->second, pl.x, pl.y);
    }
}

void question_box(Canvas& s, const std::map<std::string, Picture>& pics) {
    // Opened for the exit: box at (160, 27), 86 x 123.
    const int bx = 160, by = 27;
    s.fill(bx, by, bx + 86, by + 122, 1);
    s.vline(bx, by, by + 122, 5);
    s.hline(bx, bx + 86, by, 5);
    s.vline(bx + 86, by + 1, by + 122, 0);
    s.hline(bx + 1, bx + 86, by + 122, 0);
    auto draw = [&](const char* name, int x, int y) {
        auto it = pics.find(name);
        if (it != pics.end()) s.draw(it->second, x, y);
    };
    draw("QuestionMark", bx + 19 - 18, by + 86 - 85);
    draw("Tick", bx + 19, by + 86);
    draw("Cross", bx + 52, by + 86 - 1);
    draw("ArrowPointer", bx + 30, by + 96);
}

int preview(const std::string& dir, const fontmap::Table& font, const std::vector<Picture>& list) {
    std::map<std::string, Picture> pics;
    for (const Picture& p : list) {
        pics[p.name] = p;
        Canvas c(p.width + (p.pointer ? 8 : 0), p.height + (p.pointer ? 4 : 0), 3);
        if (p.pointer) c.fill(0, 0, c.w / 2 - 1, c.h - 1, 1);
        c.draw(p, p.pointer ? 4 : 0, p.pointer ? 2 : 0);
        if (!write_file(dir + "/" + p.name + ".ppm", c.ppm(4))) {
            std::fprintf(stderr, "make_pictures: cannot write into %s\n", dir.c_str());
            return 1;
        }
    }
    Canvas screen(320, 200, 3);
    main_panel(screen, pics, font);
    bool ok = write_file(dir + "/main_screen.ppm", screen.ppm(3));
    question_box(screen, pics);
    ok = ok && write_file(dir + "/question.ppm", screen.ppm(3));
    if (!ok) std::fprintf(stderr, "make_pictures: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}

bool read_maps(char** paths, int n, std::vector<Picture>& out) {
    std::set<std::string> names;
    for (int i = 0; i < n; ++i) {
        std::string text;
        if (!read_file(paths[i], text)) {
            std::fprintf(stderr, "make_pictures: cannot read %s\n", paths[i]);
            return false;
        }
        picmap::Result r = picmap::parse(text);
        if (!r.ok) {
            std::fprintf(stderr, "%s: %s\n", paths[i], r.error.c_str());
            return false;
        }
        if (!names.insert(r.picture.name).second) {
            std::fprintf(stderr, "%s: a second picture named %s\n", paths[i], r.picture.name.c_str());
            return false;
        }
        out.push_back(std::move(r.picture));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Picture> pics;
    if (argc >= 4 && std::string(argv[1]) == "--preview") {
        std::string fontText;
        fontmap::Result font;
        if (read_file(argv[3], fontText)) font = fontmap::parse(fontText);
        if (!font.ok) {
            std::fprintf(stderr, "make_pictures: no usable font in %s\n", argv[3]);
            return 1;
        }
        if (!read_maps(argv + 4, argc - 4, pics)) return 1;
        return preview(argv[2], font.bytes, pics);
    }
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: make_pictures OUT.cpp MAP.txt...\n"
                     "       make_pictures --preview DIR FONT.txt MAP.txt...\n");
        return 2;
    }
    if (!read_maps(argv + 2, argc - 2, pics)) return 1;
    if (!write_file(argv[1], table_source(pics))) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
