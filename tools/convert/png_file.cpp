/*
 * Reads PNG files through libpng into RGB pixels laid over black, with the indices and palette
 * kept for indexed files, and writes colour numbers as indexed PNGs. read_png and write_png own
 * the Failure record and hand it to decode and encode, which do the libpng work. A libpng error
 * runs on_error, which stores its text there and jumps back to the setjmp of the running function;
 * that frees the libpng structures and returns false. The public function then turns the record
 * into the caller's message.
 */
#include "tools/convert/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace convert {

namespace {

constexpr png_uint_32 kMaxSide = kMaxPictureSide;

// A plain array, so that storing a message allocates nothing on the way to a jump. An empty
// message means libpng gave no reason, and the callers put a general one in its place.
struct Failure {
    char message[200] = "";
};

// libpng does not allow its error handler to return, so this leaves by the jump. Longer messages
// are cut to fit.
void on_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "Bad PNG file (%s).", message);
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

// libpng's own reader calls a file that ends early a "Read Error".
void read_data(png_structp png, png_bytep data, size_t length) {
    auto* f = static_cast<FILE*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, f) != length) png_error(png, std::ferror(f) ? "cannot be read" : "cut short");
}

// Adding 127 rounds to the nearest value: 150 at alpha 200 is 30000 / 255 = 117.6 and gives 118.
// Alpha 255 leaves the value as it is and alpha 0 gives black.
uint8_t over_black(uint8_t c, uint8_t alpha) { return uint8_t((c * alpha + 127) / 255); }

// The rows as libpng hands them over. They live in the caller, so that a
// jump out of libpng finds them as they were.
struct Rows {
    std::vector<uint8_t> bytes;
    // These point into bytes, which must not be resized once they are set.
    std::vector<png_bytep> starts;
};

// Everything libpng does happens here, between its setjmp and its jumps.
bool decode(FILE* f, Failure* failure, Rows* buffer, RgbImage* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, failure, on_error, on_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in any libpng call below comes back here with setjmp returning nonzero. png and
    // info are set before it and not changed until they are destroyed, so they still hold good
    // after the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, f, read_data);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Checked before the row buffer is allocated, since the header alone could ask for an enormous
    // one.
    if (w > kMaxSide || h > kMaxSide) {
        std::snprintf(failure->message, sizeof failure->message, "Picture %s.", too_large(long(w), long(h)).c_str());
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    int type = png_get_color_type(png, info);
    out->width = int(w);
    out->height = int(h);

    bool indexed = type == PNG_COLOR_TYPE_PALETTE;
    if (indexed) {
        png_colorp palette;
        int n = 0;
        png_get_PLTE(png, info, &palette, &n);
        png_bytep alpha = nullptr;
        int nAlpha = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alpha, &nAlpha, nullptr);
        for (int i = 0; i < n; ++i) {
            // The transparency list may be shorter than the palette; entries beyond it are opaque.
            uint8_t a = i < nAlpha ? alpha[i] : 255;
            out->palette.push_back({over_black(palette[i].red, a), over_black(palette[i].green, a),
                                    over_black(palette[i].blue, a)});
        }
        // One byte a pixel, the index as it stands.
        png_set_packing(png);
    } else {
        // Whatever the colour type and depth, these settings bring the rows to 8-bit RGBA, the
        // four bytes a pixel that the last loop steps by. The filler makes pixels without
        // transparency opaque.
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Must follow the transformations and precede png_get_rowbytes, which then gives the size of
    // the rows as converted rather than as stored.
    png_read_update_info(png, info);

    size_t rowBytes = png_get_rowbytes(png, info);
    buffer->bytes.resize(rowBytes * h);
    buffer->starts.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) buffer->starts[y] = buffer->bytes.data() + y * rowBytes;
    png_read_image(png, buffer->starts.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    const std::vector<uint8_t>& rgba = buffer->bytes;
    size_t n = size_t(w) * h;
    out->rgb.resize(n * 3);
    if (indexed) {
        // With packing undone a row is exactly w bytes, so the first n bytes are the pixels
        // without gaps.
        out->index.assign(rgba.begin(), rgba.begin() + long(n));
        for (size_t i = 0; i < n; ++i) {
            uint8_t k = out->index[i];
            // A file can hold indices its palette has no entry for; they are refused before the
            // palette is read with them. libpng is already finished, so a plain return is enough.
            if (k >= out->palette.size()) {
                std::snprintf(failure->message, sizeof failure->message, "Bad PNG file (index past the palette).");
                return false;
            }
            std::memcpy(&out->rgb[i * 3], &out->palette[k], 3);
        }
    } else {
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) out->rgb[i * 3 + c] = over_black(rgba[i * 4 + c], rgba[i * 4 + 3]);
    }
    return true;
}

bool encode(FILE* f, int width, int height, const uint8_t* pixels, const Colour* palette, int colours,
            Failure* failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, on_error, on_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    // The smallest depth an indexed PNG offers for the count: 8 colours take 4 bits, since there
    // is no depth of 3. The count must not exceed 256, the size of entries.
    int depth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    for (int i = 0; i < colours; ++i) entries[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, entries, colours);
    png_write_info(png, info);
    // Rows are handed over at one byte a pixel and libpng packs them to the chosen depth.
    png_set_packing(png);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string too_large(long width, long height) {
    return "too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
           std::to_string(kMaxPictureSide) + " a side)";
}

namespace {

// Moves the file on by up to 8 bytes. A file shorter than that is no PNG.
bool png_signature(FILE* f) {
    uint8_t signature[8];
    return std::fread(signature, 1, 8, f) == 8 && png_sig_cmp(signature, 0, 8) == 0;
}

}  // namespace

bool is_png(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    bool png = f && png_signature(f);
    if (f) std::fclose(f);
    return png;
}

bool read_png(const std::string& path, RgbImage* out, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = "Picture not found.";
        return false;
    }
    bool isPng = png_signature(f);
    // libpng is not told that the signature was read, so decode has to start at the first byte
    // again.
    std::rewind(f);
    Failure failure;
    Rows rows;
    bool ok = isPng && decode(f, &failure, &rows, out);
    std::fclose(f);
    if (!isPng)
        *error = "Not a PNG file.";
    else if (!ok)
        *error = failure.message[0] ? failure.message : "Bad PNG file.";
    return ok;
}

// The file stays open and belongs to the caller, on success and on failure.
bool write_png(FILE* f, int width, int height, const uint8_t* pixels, const Colour* palette, int colours,
               std::string* error) {
    Failure failure;
    if (encode(f, width, height, pixels, palette, colours, &failure)) return true;
    *error = failure.message[0] ? failure.message : "Cannot write the PNG file.";
    return false;
}

}  // namespace convert
