// Writing a picture: FORM, BMHD, CMAP and a ByteRun1 BODY packed straight
// out of display memory. The FORM and BODY sizes are known only at the end,
// so they are written as placeholders and filled in afterwards.
#include <cstring>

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

bool write_bytes(pc::DosFile* f, const void* p, size_t n) { return pc::dos_fwrite(p, 1, n, f) == n; }

bool write_chunk_header(pc::DosFile* f, uint32_t id, uint32_t size) {
    uint8_t chunk[8];
    put_long(chunk, id);
    put_long(chunk + 4, size);
    swap_chunk_header(chunk);
    return write_bytes(f, chunk, sizeof chunk);
}

bool write_long_at(pc::DosFile* f, long position, uint32_t v) {
    uint8_t b[4];
    put_long(b, v);
    swap_long(b);
    return pc::dos_fseek(f, position, kSeekSet) == 0 && write_bytes(f, b, sizeof b);
}

bool write_bmhd(pc::DosFile* f, PictureHeader* header) {
    auto* bmhd = reinterpret_cast<uint8_t*>(header);
    swap_bmhd(bmhd);
    bool ok = write_bytes(f, bmhd, kBmhdBytes);
    swap_bmhd(bmhd);
    return ok;
}

// The rows, plane by plane; the packed length through *bodySize.
bool write_body(pc::DosFile* f, const PictureHeader* header, uint32_t* bodySize) {
    uint16_t bytesPerRow = iff_bytes_per_row(header->w);
    pc::FarPtr source[8];
    for (pc::FarPtr& s : source) s = header->bitmap.planes[0];
    uint8_t packed[256];
    bool ok = true;
    ptr_hide();
    for (uint16_t row = 0; row < header->h && ok; ++row) {
        for (int p = 0; p < header->nPlanes && p < 8 && ok; ++p) {
            gfx_set_read_map(uint8_t(p));
            gfx_set_map_mask(uint8_t(1u << p));
            uint8_t* out = packed;
            uint32_t n = pack_row(&source[p], &out, bytesPerRow);
            ok = write_bytes(f, packed, n);
            *bodySize += n;
            gfx_set_read_map(kReadMapRest);
            gfx_set_map_mask(kMapMaskAll);
        }
    }
    ptr_show();
    return ok;
}

bool write_form(pc::DosFile* f, PictureHeader* header) {
    uint8_t form[12];
    put_long(form, kIdForm);
    put_long(form + 4, 0);
    put_long(form + 8, kIdStpx);
    swap_form_header(form);
    if (!write_bytes(f, form, sizeof form)) return false;

    if (!write_chunk_header(f, kIdBmhd, kBmhdBytes) || !write_bmhd(f, header)) return false;

    uint32_t colours = 1u << header->nPlanes;
    uint32_t cmapSize = 3 * colours;
    if (!write_chunk_header(f, kIdCmap, cmapSize) || !write_bytes(f, header->colorMap, cmapSize)) return false;

    long bodySizeAt = pc::dos_ftell(f) + 4;
    // The CMAP's size stands in the BODY's size field until the body is written.
    if (bodySizeAt < 4 || !write_chunk_header(f, kIdBody, cmapSize)) return false;
    uint32_t bodySize = 0;
    if (!write_body(f, header, &bodySize)) return false;
    if (!write_long_at(f, bodySizeAt, bodySize)) return false;

    uint32_t formSize = kFixedFormBytes + cmapSize + bodySize;
    if (formSize & 1) {
        uint8_t zero = 0;
        if (pc::dos_fseek(f, 0, kSeekEnd) != 0 || !write_bytes(f, &zero, 1)) return false;
        ++formSize;
    }
    return write_long_at(f, 4, formSize);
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
    bool ok = write_form(f, header);
    // Closing hands the last buffered bytes to the disk: a failure there
    // is a failed write too.
    bool closed = pc::dos_fclose(f) == 0;
    return ok && closed ? 0 : kAlertSaving;
}
