// Pictures as the card's source: every PNG layout grabs as its 8-bit twin
// does, whatever its bit depth, palette or alpha.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "pc/video_source.h"
#include "support/video_fixture.h"

namespace fs = std::filesystem;

namespace {

// A 4 x 2 PNG whose every pixel is `pixel`, packed as the colour type and
// bit depth lay it out (samples given at that depth), with a palette for
// the palette type.
bool write_png(const std::string& path, int colour_type, int depth, std::vector<uint16_t> pixel,
               std::vector<png_color> palette = {}) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    constexpr int W = 4, H = 2;
    png_init_io(png, f);
    png_set_IHDR(png, info, W, H, depth, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_write_info(png, info);
    // Pack one row bit by bit, most significant first, as PNG stores samples.
    std::vector<uint8_t> row((size_t(W) * pixel.size() * size_t(depth) + 7) / 8, 0);
    size_t bit = 0;
    for (int x = 0; x < W; ++x)
        for (uint16_t sample : pixel)
            for (int b = depth - 1; b >= 0; --b, ++bit)
                if (sample >> b & 1) row[bit / 8] |= uint8_t(0x80 >> (bit % 8));
    for (int y = 0; y < H; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

pc::LumaFrame grab(const std::string& path) {
    std::string why;
    auto source = pc::make_image_source(path, &why);
    pc::LumaFrame f;
    EXPECT_TRUE(source->picture(0, true, f)) << path << ": " << why;
    return f;
}

TEST(PictureSource, EveryPngLayoutGrabsAsItsEightBitTwin) {
    fs::path dir = fs::temp_directory_path() / ("stopmo_png_" + std::to_string(getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* what;
        int type, depth;
        std::vector<uint16_t> pixel;
        std::vector<png_color> palette;
        uint8_t twin;  // the grey of the 8-bit picture it must match
    };
    const Case cases[] = {
        {"1-bit grey", PNG_COLOR_TYPE_GRAY, 1, {1}, {}, 255},
        {"2-bit grey", PNG_COLOR_TYPE_GRAY, 2, {1}, {}, 85},
        {"4-bit grey", PNG_COLOR_TYPE_GRAY, 4, {4}, {}, 68},
        {"8-bit grey", PNG_COLOR_TYPE_GRAY, 8, {64}, {}, 64},
        {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16, {64 * 257}, {}, 64},
        {"16-bit grey, light", PNG_COLOR_TYPE_GRAY, 16, {200 * 257}, {}, 200},
        {"4-bit palette", PNG_COLOR_TYPE_PALETTE, 4, {1}, {{0, 0, 0}, {200, 100, 50}}, pc::luma_of(200, 100, 50)},
        {"8-bit RGB", PNG_COLOR_TYPE_RGB, 8, {200, 100, 50}, {}, pc::luma_of(200, 100, 50)},
        {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16, {200 * 257, 100 * 257, 50 * 257}, {}, pc::luma_of(200, 100, 50)},
        {"8-bit grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {64, 255}, {}, 64},
        {"8-bit RGBA, opaque", PNG_COLOR_TYPE_RGBA, 8, {64, 64, 64, 255}, {}, 64},
        {"16-bit RGBA, half transparent", PNG_COLOR_TYPE_RGBA, 16, {128 * 257, 128 * 257, 128 * 257, 32896}, {}, 64},
    };
    for (const Case& c : cases) {
        std::string path = (dir / "picture.png").string(), twin = (dir / "twin.png").string();
        ASSERT_TRUE(write_png(path, c.type, c.depth, c.pixel, c.palette)) << c.what;
        ASSERT_TRUE(testsupport::write_grey_png(twin, 4, 2, [&](int, int) { return c.twin; }));
        pc::LumaFrame got = grab(path), want = grab(twin);
        EXPECT_EQ(got.at(160, 100), want.at(160, 100)) << c.what;
        EXPECT_TRUE(got.y == want.y) << c.what << ": not the same picture all over";
        EXPECT_EQ(want.at(0, 0), c.twin) << c.what;
    }
    fs::remove_all(dir);
}

}  // namespace
