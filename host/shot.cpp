#include "host/shot.h"

#include <png.h>

#include <memory>
#include <vector>

#include "pc/machine.h"

namespace host {

bool write_png(const pc::ScanOut& picture, const std::string& path) {
    std::vector<png_byte> rgb;
    rgb.reserve(picture.pixels.size() * 3);
    for (const pc::Rgb& p : picture.pixels) {
        rgb.push_back(p.r);
        rgb.push_back(p.g);
        rgb.push_back(p.b);
    }
    // The simplified writer stores no time or other varying chunk, so the same
    // picture always gives the same file.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = pc::ScanOut::kWidth;
    image.height = pc::ScanOut::kHeight;
    image.format = PNG_FORMAT_RGB;
    int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

bool write_shot(pc::Machine& m, const std::string& path) {
    auto picture = std::make_unique<pc::ScanOut>();
    m.vga.scan_out(*picture);
    return write_png(*picture, path);
}

}  // namespace host
