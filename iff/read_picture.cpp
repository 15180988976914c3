// Reading a picture: the FORM header, then a walk over the chunks that
// takes the BMHD and the colour map and decodes the BODY straight into
// display memory, one plane row at a time through the map mask.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/regs.h"
#include "iff/byte_order.h"
#include "iff/chunk_ids.h"
#include "iff/picture.h"
#include "pc/pc.h"
#include "shell/alerts.h"
#include "ui/pointer.h"

PictureHeader pictureHeader;

void picture_header_init() { pictureHeader = PictureHeader{}; }

namespace {

// Only this many rows are ever decoded: the callers have checked the
// picture's height against the screen before.
constexpr int kBodyRows = 200;
constexpr size_t kColorMapBytes = sizeof(PictureHeader::colorMap);

uint32_t get_long(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

bool skip(pc::DosFile* f, uint32_t n) { return n == 0 || pc::dos_fseek(f, long(n), kSeekCur) == 0; }

// Reads n bytes of pixel data; stores them from `at` when keep is set, and
// only the first `room` of them, so a run that overshoots its row never
// reaches the row below. False on a short read.
bool take_bytes(pc::DosFile* f, pc::FarPtr at, uint32_t n, uint32_t room, bool keep) {
    uint8_t chunk[128];
    uint32_t done = 0;
    while (done < n) {
        uint32_t want = n - done < sizeof chunk ? n - done : uint32_t(sizeof chunk);
        if (pc::dos_fread(chunk, 1, want, f) != want) return false;
        if (keep && done < room) pc::fmemcpy(at + uint16_t(done), chunk, uint16_t(std::min(want, room - done)));
        done += want;
    }
    return true;
}

// One ByteRun1 plane row; false on a short read or when the runs do not
// end exactly at the row's end. The row is unpacked in ordinary memory and
// goes to display memory in one string move (what was unpacked of it when
// the row fails): the same bytes in the same places as run by run.
bool read_packed_row(pc::DosFile* f, pc::FarPtr at, uint16_t bytesPerRow, bool keep) {
    uint8_t small[1024];
    std::vector<uint8_t> large;
    uint8_t* row = small;
    if (bytesPerRow > sizeof small) {
        large.resize(bytesPerRow);
        row = large.data();
    }
    int32_t remainder = bytesPerRow;
    auto done = [&](bool ok) {
        auto filled = uint16_t(bytesPerRow - std::max<int32_t>(remainder, 0));
        if (keep && filled > 0) pc::fmemcpy(at, row, filled);
        return ok;
    };
    while (remainder > 0) {
        int c = pc::dos_fgetc(f);
        if (c < 0) return done(false);
        int8_t n = int8_t(c);
        if (n == -128) continue;
        uint8_t* here = row + (bytesPerRow - remainder);
        uint32_t room = uint32_t(remainder);
        if (n > 0) {
            // What overshoots the row is read and dropped; a run cut short
            // by the file's end leaves nothing of itself.
            uint32_t k = uint32_t(n) + 1, kept = std::min(k, room);
            uint8_t rest[128];
            if (pc::dos_fread(here, 1, kept, f) != kept ||
                (k > kept && pc::dos_fread(rest, 1, k - kept, f) != k - kept))
                return done(false);
            remainder -= int32_t(k);
        } else {
            int v = pc::dos_fgetc(f);
            if (v < 0) return done(false);
            uint32_t k = uint32_t(1 - n);
            std::memset(here, v, std::min(k, room));
            remainder -= int32_t(k);
        }
    }
    return done(remainder == 0);
}

void registers_at_rest() {
    gfx_set_read_map(kReadMapRest);
    gfx_set_map_mask(kMapMaskAll);
}

PictureHeader* decode_body(pc::DosFile* f, PictureHeader* hdr, const BitMap* dest, uint16_t planes_wanted) {
    if (hdr->compression > 1) return nullptr;
    uint16_t bytesPerRow = iff_bytes_per_row(hdr->w);
    hdr->bitmap.bytesPerRow = bytesPerRow;
    hdr->bitmap.rows = hdr->h;
    hdr->bitmap.flags = 0;
    hdr->bitmap.depth = hdr->nPlanes;
    hdr->bitmap.pad = 0;

    ptr_hide();
    bool ok = true;
    for (int row = 0; row < kBodyRows && ok; ++row) {
        for (int p = 0; p < hdr->nPlanes && ok; ++p) {
            gfx_set_read_map(uint8_t(p));
            // Planes past the adapter's eight map-mask bits select nothing.
            gfx_set_map_mask(p < 8 ? uint8_t(1u << p) : uint8_t(0));
            pc::FarPtr at = dest->planes[0] + uint16_t(row * bytesPerRow);
            bool keep = p < planes_wanted;
            ok = hdr->compression == 0 ? take_bytes(f, at, bytesPerRow, bytesPerRow, keep)
                                       : read_packed_row(f, at, bytesPerRow, keep);
            registers_at_rest();
        }
    }
    ptr_show();
    return ok ? hdr : nullptr;
}

// *alert is the alert a failure shows: a bad file unless said otherwise.
PictureHeader* walk_chunks(pc::DosFile* f, uint32_t formSize, uint16_t header_only, const BitMap* dest,
                           uint16_t planes_wanted, uint16_t* alert) {
    PictureHeader* hdr = &pictureHeader;
    auto* bmhd = reinterpret_cast<uint8_t*>(hdr);
    bool bmhdSeen = false, cmapSeen = false;
    // The callers check the header that a header-only read returns, the
    // first one; the body is decoded by the header standing before it. A
    // later header that says otherwise would have the body decoded at a
    // size nobody checked.
    uint8_t first[kBmhdBytes];
    // The form type's 4 bytes are part of the FORM size; the walk goes on
    // while a chunk header's worth of content remains.
    for (int64_t offset = 0; offset < int64_t(formSize) - 12;) {
        uint8_t chunk[8];
        if (pc::dos_fread(chunk, 1, 8, f) != 8) return nullptr;
        swap_chunk_header(chunk);
        uint32_t id = get_long(chunk), size = get_long(chunk + 4);
        // Chunks of odd length are followed by a pad byte.
        uint32_t pad = size & 1;
        if (id == kIdBmhd) {
            if (size < kBmhdBytes) return nullptr;
            if (pc::dos_fread(bmhd, 1, kBmhdBytes, f) != kBmhdBytes) return nullptr;
            swap_bmhd(bmhd);
            if (!bmhdSeen) {
                std::memcpy(first, bmhd, kBmhdBytes);
            } else if (std::memcmp(first, bmhd, kBmhdBytes) != 0) {
                *alert = kAlertWrongSize;
                return nullptr;
            }
            bmhdSeen = true;
            if (!skip(f, size - uint32_t(kBmhdBytes) + pad)) return nullptr;
        } else if (id == kIdCmap) {
            if (!bmhdSeen) return nullptr;
            uint32_t n = size <= kColorMapBytes ? size : uint32_t(kColorMapBytes);
            if (pc::dos_fread(hdr->colorMap, 1, n, f) != n) return nullptr;
            cmapSeen = true;
            if (header_only) return hdr;
            if (!skip(f, size - n + pad)) return nullptr;
        } else if (id == kIdBody) {
            if (!cmapSeen) return nullptr;
            return decode_body(f, hdr, dest, planes_wanted);
        } else if (!skip(f, size + pad)) {
            return nullptr;
        }
        offset += int64_t(size) + pad + 8;
    }
    return nullptr;
}

PictureHeader* read_form(pc::DosFile* f, uint16_t header_only, const BitMap* dest, uint16_t planes_wanted,
                         uint16_t* alert) {
    uint8_t form[12];
    if (pc::dos_fread(form, 1, 12, f) != 12) return nullptr;
    swap_form_header(form);
    uint32_t type = get_long(form + 8);
    if (get_long(form) != kIdForm || (type != kIdIlbm && type != kIdStpx)) return nullptr;
    return walk_chunks(f, get_long(form + 4), header_only, dest, planes_wanted, alert);
}

}  // namespace

PictureHeader* read_picture(const char* path, uint16_t header_only, const BitMap* dest, uint16_t planes_wanted) {
    pictureHeader.bitmap.planes[0] = pc::FarPtr{};
    pc::DosFile* f = pc::dos_fopen(path, "rb");
    if (!f) {
        show_error_alert(kAlertNoPicture);
        return nullptr;
    }
    uint16_t alert = kAlertBadIff;
    PictureHeader* result = read_form(f, header_only, dest, planes_wanted, &alert);
    pc::dos_fclose(f);
    if (!result) show_error_alert(alert);
    return result;
}
