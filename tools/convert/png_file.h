// PNG files on the host side: any PNG in as 8-bit RGB, indexed PNGs out.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tools/convert/screen_picture.h"

namespace convert {

// Larger pictures are surely not meant for a 320 x 200 screen, and would
// only cost a great deal of memory.
constexpr int kMaxPictureSide = 10000;

// "too large (W x H pixels; at most ... a side)"
std::string too_large(long width, long height);

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row; alpha laid over black
    // Indexed PNGs only: each pixel's palette index and the palette (over black).
    std::vector<uint8_t> index;
    std::vector<Colour> palette;
};

// Whether the file starts as a PNG does.
bool is_png(const std::string& path);

// False with a message in *error ("Picture not found." when it is not there).
bool read_png(const std::string& path, RgbImage* out, std::string* error);

// An indexed PNG of width x height colour numbers below `colours`.
bool write_png(FILE* f, int width, int height, const uint8_t* pixels, const Colour* palette, int colours,
               std::string* error);

}  // namespace convert
