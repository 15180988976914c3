#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "pc/video_pictures.h"

namespace pc {

bool is_png_file(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char sig[8];
    bool png = fread(sig, 1, 8, f) == 8 && png_sig_cmp(sig, 0, 8) == 0;
    fclose(f);
    return png;
}

bool load_png_luma(const std::string& path, LumaFrame& out, std::string* why) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (why) *why = path + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        if (why) *why = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    int w = int(image.width), h = int(image.height);
    // Transparent parts show as the black behind them.
    std::vector<uint8_t> grey(size_t(w) * size_t(h));
    for (size_t i = 0; i < grey.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        grey[i] = uint8_t((luma_of(p[0], p[1], p[2]) * unsigned(p[3]) + 127) / 255);
    }
    scale_luma(grey.data(), w, h, w, out);
    return true;
}

}  // namespace pc
