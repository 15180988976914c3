// IFF ILBM pictures: read straight into display memory and written straight
// out of it, plane row by plane row, with ByteRun1 packing. Our own files
// carry the form type "STPX"; "ILBM" reads the same.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/bitmap.h"
#include "pc/types.h"

// The one picture record of the program. Its first 13 fields are the 20
// bytes of the BMHD chunk in the file's order, held in the machine's byte
// order while in memory.
struct PictureHeader {
    uint16_t w;                 // width in pixels
    uint16_t h;                 // height in rows
    int16_t x, y;               // carried, not used
    uint8_t nPlanes;
    uint8_t masking;            // carried, not interpreted
    uint8_t compression;        // 0 none, 1 ByteRun1
    uint8_t pad1;               // carried
    uint16_t transparentColor;  // carried, not interpreted
    uint8_t xAspect, yAspect;
    int16_t pageWidth, pageHeight;
    uint8_t colorMap[96];       // up to 32 colours: red, green, blue, 8 bits each
    BitMap bitmap;              // where the picture lies in display memory
};
constexpr size_t kBmhdBytes = 20;
static_assert(offsetof(PictureHeader, pageHeight) + 2 == kBmhdBytes);
static_assert(offsetof(PictureHeader, colorMap) == kBmhdBytes);

extern PictureHeader pictureHeader;

// The shared header back to all zeros.
void picture_header_init();

// Reads `path` into display memory from dest's first plane pointer, at the
// picture's own bytes-per-row pitch, storing the planes below planes_wanted
// and reading past the others. With header_only set it stops after the
// colour map. Returns &pictureHeader, or null after the error alert.
PictureHeader* read_picture(const char* path, uint16_t header_only, const BitMap* dest, uint16_t planes_wanted);

// Writes the picture at header->bitmap.planes[0] to `path`. 0, or
// kAlertSaving for the caller to show.
uint16_t write_picture(const char* path, PictureHeader* header);

// Size, depth, packing and aspect of the shared header from the screen.
void refresh_picture_header();

// ByteRun1 packing of count (>= 1) bytes from *source into *dest; both are
// moved past what was consumed and produced. Returns the bytes produced.
uint32_t pack_row(pc::FarPtr* source, uint8_t** dest, uint32_t count);
