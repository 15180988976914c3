// Reading the launcher's shots back: 8-bit RGB pixels of a PNG file.
#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Png {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Differs from the top-left pixel.
    bool lit(int x, int y) const { return !same(x, y, 0, 0); }
    bool same(int x, int y, int x2, int y2) const {
        size_t i = (size_t(y) * width + size_t(x)) * 3, j = (size_t(y2) * width + size_t(x2)) * 3;
        return rgb[i] == rgb[j] && rgb[i + 1] == rgb[j + 1] && rgb[i + 2] == rgb[j + 2];
    }
};

inline bool read_png(const std::string& path, Png* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out->width = image.width;
    out->height = image.height;
    out->rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
}

}  // namespace testsupport
