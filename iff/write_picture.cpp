// Writing a picture: FORM, BMHD, CMAP and a ByteRun1 BODY packed straight
// out of display memory.
#include <cstring>
#include <vector>

#include "gfx/regs.h"
#include "iff/byte_order.h"
#include "iff/chunk_ids.h"
#include "iff/picture.h"
#include "pc/pc.h"
#include "shell/alerts.h"
#include "shell/geometry.h"
#include "ui/pointer.h"

namespace {

// BMHD, CMAP and BODY headers, the BMHD bytes and the form type.
constexpr uint32_t kFixedFormBytes = 48;

void put_long(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The file is made in memory and handed to DOS in one write: the FORM and
// BODY sizes are known by then, and the host sees one write a picture.
struct FileBytes {
    std::vector<uint8_t> bytes;
    void add(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void add_chunk_header(uint32_t id, uint32_t size) {
        uint8_t chunk[8];
        put_long(chunk, id);
        put_long(chunk + 4, size);
        swap_chunk_header(chunk);
        add(chunk, sizeof chunk);
    }
    void set_long(size_t at, uint32_t v) {
        uint8_t b[4];
        put_long(b, v);
        swap_long(b);
        std::memcpy(&bytes[at], b, 4);
    }
};

void add_bmhd(FileBytes& file, PictureHeader* header) {
    auto* bmhd = reinterpret_cast<uint8_t*>(header);
    swap_bmhd(bmhd);
    file.add(bmhd, kBmhdBytes);
    swap_bmhd(bmhd);
}

// The rows, plane by plane; the packed length through *bodySize.
void add_body(FileBytes& file, const PictureHeader* header, uint32_t* bodySize) {
    uint16_t bytesPerRow = iff_bytes_per_row(header->w);
    pc::FarPtr source[8];
    for (pc::FarPtr& s : source) s = header->bitmap.planes[0];
    // A packed row is at most one count byte per 128 bytes longer than the row.
    std::vector<uint8_t> packed(size_t(bytesPerRow) + bytesPerRow / 128 + 2);
    ptr_hide();
    for (uint16_t row = 0; row < header->h; ++row) {
        for (int p = 0; p < header->nPlanes && p < 8; ++p) {
            gfx_set_read_map(uint8_t(p));
            gfx_set_map_mask(uint8_t(1u << p));
            uint8_t* out = packed.data();
            uint32_t n = pack_row(&source[p], &out, bytesPerRow);
            file.add(packed.data(), n);
            *bodySize += n;
            gfx_set_read_map(kReadMapRest);
            gfx_set_map_mask(kMapMaskAll);
        }
    }
    ptr_show();
}

void make_form(FileBytes& file, PictureHeader* header) {
    uint8_t form[12];
    put_long(form, kIdForm);
    put_long(form + 4, 0);
    put_long(form + 8, kIdStpx);
    swap_form_header(form);
    file.add(form, sizeof form);

    file.add_chunk_header(kIdBmhd, kBmhdBytes);
    add_bmhd(file, header);

    uint32_t colours = 1u << header->nPlanes;
    uint32_t cmapSize = 3 * colours;
    file.add_chunk_header(kIdCmap, cmapSize);
    file.add(header->colorMap, cmapSize);

    size_t bodySizeAt = file.bytes.size() + 4;
    file.add_chunk_header(kIdBody, 0);
    uint32_t bodySize = 0;
    add_body(file, header, &bodySize);
    file.set_long(bodySizeAt, bodySize);

    uint32_t formSize = kFixedFormBytes + cmapSize + bodySize;
    if (formSize & 1) {
        uint8_t zero = 0;
        file.add(&zero, 1);
        ++formSize;
    }
    file.set_long(4, formSize);
}

}  // namespace

void refresh_picture_header() {
    PictureHeader& h = pictureHeader;
    h.w = screenWidth;
    h.pageWidth = int16_t(screenWidth);
    h.h = screenHeight;
    h.pageHeight = int16_t(screenHeight);
    h.nPlanes = numPlanes;
    h.compression = 1;
    h.xAspect = 10;
    h.yAspect = 11;
    // The display screen's surface: full-screen rows padded to whole words.
    h.bitmap.bytesPerRow = uint16_t(((screenWidth + 15) >> 3) & ~1u);
    h.bitmap.rows = screenHeight;
    h.bitmap.depth = h.nPlanes;
}

uint16_t write_picture(const char* path, PictureHeader* header) {
    refresh_picture_header();
    pc::DosFile* f = pc::dos_fopen(path, "wb");
    if (!f) return kAlertSaving;
    FileBytes file;
    make_form(file, header);
    bool ok = pc::dos_fwrite(file.bytes.data(), file.bytes.size(), 1, f) == 1;
    // Closing hands the last buffered bytes to the disk: a failure there
    // is a failed write too.
    bool closed = pc::dos_fclose(f) == 0;
    return ok && closed ? 0 : kAlertSaving;
}
