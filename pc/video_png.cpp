#include <png.h>

#include <csetjmp>
#include <cstdio>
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

namespace {

struct PngError {
    std::string text;
};

void on_error(png_structp png, png_const_charp message) {
    static_cast<PngError*>(png_get_error_ptr(png))->text = message ? message : "damaged";
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Reads the samples as they are stored, every layout brought to 8-bit RGBA.
// The values are taken as the camera's signal, the way an 8-bit picture's
// are: a 16-bit picture grabs as its 8-bit twin does, whatever gamma a
// reader would otherwise assume for it.
bool read_rgba(FILE* f, std::vector<uint8_t>* rgba, int* w, int* h, PngError* err) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, err, on_error, on_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > 8192 || height > 8192) png_error(png, "picture too large");
    png_set_expand(png);    // palette to RGB, 1-, 2- and 4-bit grey to 8 bits, transparency to alpha
    png_set_scale_16(png);  // 16 bits to 8, rounded
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rgba->assign(size_t(width) * height * 4, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba->data() + size_t(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    *w = int(width);
    *h = int(height);
    return true;
}

}  // namespace

bool load_png_luma(const std::string& path, LumaFrame& out, std::string* why) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        if (why) *why = path + ": cannot be opened";
        return false;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    PngError err;
    bool ok = read_rgba(f, &rgba, &w, &h, &err);
    fclose(f);
    if (!ok) {
        if (why) *why = path + ": " + (err.text.empty() ? "not a readable PNG" : err.text);
        return false;
    }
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
