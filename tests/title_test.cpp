// The files the program ships with, as the launcher seeds them onto drive C:.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "host/shipped_files.h"

namespace {

const host::ShippedFile* find_shipped(const char* name) {
    unsigned n = 0;
    const host::ShippedFile* files = host::shipped_files(&n);
    for (unsigned i = 0; i < n; ++i)
        if (std::strcmp(files[i].name, name) == 0) return &files[i];
    return nullptr;
}

// DOS shows and creates names as upper-case 8.3; a lower-case or long name
// in the table would seed a file the program cannot be sure to find.
TEST(ShippedFiles, NamesAreUpperCaseDosNames) {
    unsigned n = 0;
    const host::ShippedFile* files = host::shipped_files(&n);
    ASSERT_GE(n, 1u);
    std::set<std::string> seen;
    for (unsigned i = 0; i < n; ++i) {
        std::string name = files[i].name;
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(name).second) << "listed twice";
        std::size_t dot = name.find('.');
        std::string base = name.substr(0, dot);
        std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
        EXPECT_GE(base.size(), 1u);
        EXPECT_LE(base.size(), 8u);
        EXPECT_LE(ext.size(), 3u);
        for (char c : base + ext)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') << c;
        EXPECT_NE(files[i].data, nullptr);
    }
}

TEST(TitlePicture, IsAPaletteAndOneScreenOfPixels) {
    const host::ShippedFile* f = find_shipped("STPXT.PIC");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->size, 768ul + 64000ul);

    // The DAC takes 6-bit values; a larger byte would show a wrong colour.
    for (unsigned i = 0; i < 768; ++i) ASSERT_LE(f->data[i], 63) << "palette byte " << i;

    // A real picture: many colours in use, and they really differ.
    const unsigned char* px = f->data + 768;
    std::set<unsigned> indices, colours;
    for (unsigned i = 0; i < 64000; ++i) {
        indices.insert(px[i]);
        const unsigned char* p = f->data + 3 * px[i];
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
    EXPECT_GT(indices.size(), 64u);
    EXPECT_GT(colours.size(), 64u);

    // Not blank anywhere large: each quarter of the screen holds a picture.
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            std::set<unsigned> quarter;
            for (int y = qy * 100; y < qy * 100 + 100; ++y)
                for (int x = qx * 160; x < qx * 160 + 160; ++x) quarter.insert(px[y * 320 + x]);
            EXPECT_GT(quarter.size(), 16u) << "quarter " << qx << "," << qy;
        }
}

}  // namespace
