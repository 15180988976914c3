/*
 * Carries pictures between files and one-byte-a-pixel colour numbers by way of display page 0,
 * where the bits of a pixel are spread over planes. Loading lets read_picture fill the page and
 * then gathers the planes into pixels; saving splits pixels into planes on the page and points the
 * global pictureHeader at it for write_picture. Both directions share that page and begin with
 * picture_header_init, so one picture must be finished before the next is begun.
 */
#include "tools/convert/picture_file.h"

#include <vector>

#include "gfx/bitmap.h"
#include "gfx/regs.h"
#include "iff/picture.h"
#include "pc/pc.h"

namespace convert {

namespace {

// The pictures go through display page 0: one plane row of 40 bytes a row.
constexpr pc::FarPtr kPage{kDisplaySeg, 0};
constexpr uint16_t kPlaneSize = kWidth / 8 * kHeight;

bool fail(int alert, std::string* error) {
    *error = error_text(alert);
    return false;
}

// Only sets bits, so *pixels must come in zeroed and hold 8 * kPlaneSize entries. Bit 0x80 is the
// leftmost pixel: 0x40 at offset 1 of plane 2 adds 4 to pixel 9.
void planes_to_pixels(int planes, std::vector<uint8_t>* pixels) {
    for (int p = 0; p < planes; ++p) {
        gfx_set_read_map(uint8_t(p));
        for (uint16_t off = 0; off < kPlaneSize; ++off) {
            uint8_t bits = pc::peekb(kPage + off);
            for (int b = 0; b < 8; ++b)
                if (bits & (0x80 >> b)) (*pixels)[off * 8 + b] |= uint8_t(1 << p);
        }
    }
    gfx_set_read_map(kReadMapRest);
}

}  // namespace

void pixels_to_planes(int planes, const std::vector<uint8_t>& pixels, pc::FarPtr page) {
    put_planes(planes, plane_bytes(planes, pixels), page);
}

std::vector<uint8_t> plane_bytes(int planes, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes(size_t(planes) * kPlaneSize);
    for (size_t off = 0; off < kPlaneSize; ++off) {
        const uint8_t* eight = &pixels[off * 8];
        for (int p = 0; p < planes; ++p) {
            // The leftmost pixel is shifted in first and ends in bit 7. Pixels 5,0,0,0,0,0,0,1
            // give 0x81 in plane 0, 0 in plane 1 and 0x80 in plane 2.
            uint8_t bits = 0;
            for (int b = 0; b < 8; ++b) bits = uint8_t(bits << 1 | (eight[b] >> p & 1));
            bytes[size_t(p) * kPlaneSize + off] = bits;
        }
    }
    return bytes;
}

void put_planes(int planes, const std::vector<uint8_t>& bytes, pc::FarPtr page) {
    // Each plane in one string move through its map mask.
    for (int p = 0; p < planes; ++p) {
        gfx_set_map_mask(uint8_t(1 << p));
        pc::fmemcpy(page, &bytes[size_t(p) * kPlaneSize], kPlaneSize);
    }
    // The planes share the same addresses, so a mask left on one plane would make later writes
    // miss the others.
    gfx_set_map_mask(kMapMaskAll);
}

bool load_picture(StandIn& machine, const std::string& dosPath, bool header_only, ScreenPicture* out,
                  std::string* error) {
    BitMap dest{kRowPitch, kHeight, 0, 4, 0, {kPage}};
    picture_header_init();
    // The reader's own alert has nowhere to show here: the event log has it.
    auto reader_failed = [&] {
        std::vector<uint16_t> alerts = machine.take_alerts();
        return fail(alerts.empty() ? int(kAlertBadIff) : int(alerts.back()), error);
    };
    // Alerts from earlier work are dropped, so that reader_failed reports one raised by this read.
    machine.take_alerts();
    // The loaders' order: the header first, checked against the screen,
    // then the pixels.
    const PictureHeader* h = read_picture(dosPath.c_str(), 1, &dest, 4);
    if (!h) return reader_failed();
    // The width must match exactly, but a taller picture passes: only the first kHeight rows are
    // collected from the page.
    if (h->w != kWidth || h->h < kHeight) return fail(kAlertWrongSize, error);
    if (h->nPlanes < 1 || h->nPlanes > 4) return fail(kAlertWrongColours, error);
    out->planes = h->nPlanes;
    out->colorMap = {};
    for (int i = 0; i < (1 << out->planes); ++i)
        out->colorMap[i] = {h->colorMap[3 * i], h->colorMap[3 * i + 1], h->colorMap[3 * i + 2]};
    if (header_only) return true;

    dest.depth = h->nPlanes;
    if (!read_picture(dosPath.c_str(), 0, &dest, h->nPlanes)) return reader_failed();
    out->pixels.assign(kWidth * kHeight, 0);
    planes_to_pixels(out->planes, &out->pixels);
    return true;
}

bool save_picture(StandIn& machine, const std::string& dosPath, const ScreenPicture& picture, bool ilbm,
                  std::string* error) {
    picture_header_init();
    for (int i = 0; i < 8; ++i) {
        pictureHeader.colorMap[3 * i] = picture.colorMap[i].r;
        pictureHeader.colorMap[3 * i + 1] = picture.colorMap[i].g;
        pictureHeader.colorMap[3 * i + 2] = picture.colorMap[i].b;
    }
    pixels_to_planes(3, picture.pixels, kPage);
    pictureHeader.bitmap.planes[0] = kPage;
    if (write_picture(dosPath.c_str(), &pictureHeader) != 0) return fail(kAlertSaving, error);
    if (!ilbm) return true;
    // The form type is the only difference: bytes 8 to 11.
    pc::DosFile* f = pc::dos_fopen(dosPath.c_str(), "r+b");
    // The new type is as long as the old, so the length stored before it in the file still holds.
    bool ok = f && pc::dos_fseek(f, 8, 0) == 0 && pc::dos_fwrite("ILBM", 1, 4, f) == 4;
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // save.
    if (f && pc::dos_fclose(f) != 0) ok = false;
    if (!ok) *error = error_text(kAlertSaving);
    return ok;
}

}  // namespace convert
