// The ROM's 8 x 8 font as the text and the box-drawing panels rely on it,
// and the reader of its text pixel map, which must turn a slip in a hand
// edit into an error rather than a wrong glyph.
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <sstream>
#include <string>

#include "assets/font/font_map.h"
#include "pc/font8x8.h"

namespace {

unsigned row(int code, int r) { return pc::kFont8x8[code * 8 + r]; }
bool pixel(int code, int x, int y) { return row(code, y) & (0x80u >> x); }

TEST(Font, BlanksBlocksAndShades) {
    for (int c : {0x00, 0x20, 0xFF})
        for (int r = 0; r < 8; ++r) EXPECT_EQ(row(c, r), 0u) << std::hex << c << " row " << r;
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(row(0xDB, r), 0xFFu);
        EXPECT_EQ(row(0xDC, r), r < 4 ? 0x00u : 0xFFu);
        EXPECT_EQ(row(0xDF, r), r < 4 ? 0xFFu : 0x00u);
        EXPECT_EQ(row(0xDD, r), 0xF0u);
        EXPECT_EQ(row(0xDE, r), 0x0Fu);
    }
    // Light, medium, dark: a quarter, half, three quarters of the pixels,
    // repeating every two rows so that a field of them shows no seams.
    int shade = 1;
    for (int c : {0xB0, 0xB1, 0xB2}) {
        int set = 0;
        for (int r = 0; r < 8; ++r) {
            set += std::popcount(row(c, r));
            EXPECT_EQ(row(c, r), row(c, r % 2)) << std::hex << c << " row " << r;
        }
        EXPECT_EQ(set, 16 * shade++) << std::hex << c;
    }
    for (int r = 0; r < 8; ++r) EXPECT_EQ(row(0xB1, r), r % 2 ? 0xAAu : 0x55u) << r;
}

// For each box-drawing code, its arms: up, down, left, right, each 0 none,
// 1 single, 2 double.
struct Box {
    int code, up, down, left, right;
};
constexpr Box kBoxes[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
    {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
    {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
    {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
    {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
    {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
    {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

TEST(Font, BoxDrawingMeetsItsNeighboursAtEveryEdge) {
    // What an arm leaves on the cell's edge: the top and bottom rows as a
    // byte, the left and right columns as a byte with the top row in bit 7.
    const unsigned vertical[] = {0x00, 0x18, 0x36};
    const unsigned horizontal[] = {0x00, 0x08, 0x14};
    auto column = [](int code, int x) {
        unsigned bits = 0;
        for (int y = 0; y < 8; ++y) bits |= pixel(code, x, y) ? 0x80u >> y : 0;
        return bits;
    };
    for (const Box& b : kBoxes) {
        SCOPED_TRACE(testing::Message() << "glyph 0x" << std::hex << b.code);
        EXPECT_EQ(row(b.code, 0), vertical[b.up]);
        EXPECT_EQ(row(b.code, 7), vertical[b.down]);
        EXPECT_EQ(column(b.code, 0), horizontal[b.left]);
        EXPECT_EQ(column(b.code, 7), horizontal[b.right]);
    }
    // The plain lines run straight through the centre, and the cross is
    // exactly the two of them together.
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(row(0xC4, r), r == 4 ? 0xFFu : 0x00u) << r;
        EXPECT_EQ(row(0xB3, r), 0x18u) << r;
        EXPECT_EQ(row(0xC5, r), row(0xC4, r) | row(0xB3, r)) << r;
    }
}

TEST(Font, LettersAndDigitsAreLegibleCells) {
    // 'A' has its crossbar: a solid run from one leg to the other.
    bool crossbar = false;
    for (int r = 2; r < 7; ++r) crossbar |= row('A', r) == 0xFEu;
    EXPECT_TRUE(crossbar);

    std::string chars;
    for (char c = '0'; c <= '9'; ++c) chars += c;
    for (char c = 'A'; c <= 'Z'; ++c) chars += c;
    for (char c = 'a'; c <= 'z'; ++c) chars += c;
    const std::string descenders = "gjpqy";
    for (char c : chars) {
        SCOPED_TRACE(std::string("glyph '") + c + "'");
        for (int r = 0; r < 8; ++r) EXPECT_EQ(row(c, r) & 1u, 0u) << "spacing column used in row " << r;
        bool below = row(c, 7) != 0;
        // Q's tail is the one capital that dips into the descender row.
        if (c != 'Q') {
            EXPECT_EQ(below, descenders.find(c) != std::string::npos);
        }
    }

    // No two printable characters look alike.
    for (int a = 0x21; a < 0x7F; ++a)
        for (int b = a + 1; b < 0x7F; ++b) {
            bool same = true;
            for (int r = 0; r < 8 && same; ++r) same = row(a, r) == row(b, r);
            EXPECT_FALSE(same) << "'" << char(a) << "' and '" << char(b) << "'";
        }
}

// ----------------------------------------------------------- the map reader

std::string blank_map(int glyphs = 256) {
    std::string s;
    char head[16];
    for (int c = 0; c < glyphs; ++c) {
        std::snprintf(head, sizeof head, "0x%02X glyph\n", c);
        s += head;
        for (int r = 0; r < 8; ++r) s += "........\n";
    }
    return s;
}

// The text of glyph `code`'s row `r` in a blank map.
size_t row_at(const std::string& map, int code, int r) {
    char head[16];
    std::snprintf(head, sizeof head, "0x%02X ", code);
    return map.find('\n', map.find(head)) + 1 + 9 * r;
}

TEST(FontMap, ReadsRowsWithTheLeftmostPixelInBitSeven) {
    std::string map = blank_map();
    map.replace(row_at(map, 0x41, 0), 8, "#......#");
    map.replace(row_at(map, 0x41, 7), 8, ".##.#...");
    map.replace(row_at(map, 0xFF, 3), 8, "########");
    // Blank lines between glyphs and DOS line ends are taken too.
    map.insert(map.find("0x42 "), "\r\n\n");
    fontmap::Result f = fontmap::parse(map);
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(f.bytes[0x41 * 8 + 0], 0x81);
    EXPECT_EQ(f.bytes[0x41 * 8 + 7], 0x68);
    EXPECT_EQ(f.bytes[0xFF * 8 + 3], 0xFF);
    EXPECT_EQ(f.bytes[0x41 * 8 + 1], 0x00);
}

TEST(FontMap, RejectsMalformedMaps) {
    struct Case {
        const char* what;
        std::string map;
        const char* error;
    };
    std::string short_row = blank_map(), bad_char = blank_map(), order = blank_map(), cut = blank_map(),
                header = blank_map();
    short_row.erase(row_at(short_row, 0x10, 2), 1);
    bad_char.replace(row_at(bad_char, 0x61, 5) + 3, 1, "o");
    order.replace(order.find("0x80 "), 4, "0x81");
    cut.erase(row_at(cut, 0x07, 6), 18);
    header.replace(header.find("0x30 "), 4, "48 ");
    const Case cases[] = {
        {"too few glyphs", blank_map(255), "ends after 255 of 256 glyphs"},
        {"a glyph too many", blank_map() + "0x00 again\n", "more after the last glyph"},
        {"a glyph cut short at the end", blank_map().substr(0, blank_map().size() - 9), "glyph 0xFF ends after 7"},
        {"a row too short", short_row, "row 2 of glyph 0x10 has 7 characters"},
        {"a stray character", bad_char, "glyph 0x61: 'o' is neither"},
        {"a code out of order", order, "glyph 0x81 out of order, expected 0x80"},
        {"rows missing mid-map", cut, "glyph 0x07 ends after 6 of 8 rows"},
        {"a header without its code", header, "expected the header of glyph 0x30"},
    };
    for (const Case& c : cases) {
        fontmap::Result f = fontmap::parse(c.map);
        EXPECT_FALSE(f.ok) << c.what;
        EXPECT_NE(f.error.find(c.error), std::string::npos) << c.what << ": " << f.error;
        EXPECT_EQ(f.error.rfind("line ", 0), 0u) << c.what << ": " << f.error;
    }
}

TEST(FontMap, TheBuiltTableIsTheShippedMap) {
    std::ifstream in(STOPMO_SOURCE_DIR "/assets/font/cp437_8x8.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    fontmap::Result f = fontmap::parse(ss.str());
    ASSERT_TRUE(f.ok) << f.error;
    for (int i = 0; i < 2048; ++i) ASSERT_EQ(f.bytes[i], pc::kFont8x8[i]) << "byte " << i;
}

}  // namespace
