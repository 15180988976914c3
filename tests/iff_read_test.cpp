// Reading pictures into display memory: the variants a reader must accept,
// the damaged files it must refuse, and header-only reads.
#include <gtest/gtest.h>

#include <string>

#include "iff/picture.h"
#include "support/picture_fixture.h"

namespace {

using testsupport::PictureTest;

// The colour map the fixtures carry: entry i = (32i, 255 - 32i, 16i), mod 256.
uint8_t cmap_byte(int i) {
    int entry = i / 3, gun = i % 3;
    int v = gun == 0 ? entry * 32 : gun == 1 ? 255 - entry * 32 : entry * 16;
    return uint8_t(v & 0xFF);
}

struct Accepted {
    const char* file;
    uint16_t planesWanted;
    uint16_t rows;
    uint8_t planes;
    bool plane3Written;  // else plane 3 keeps what it held
    int cmapBytes;       // colour-map bytes the file carries into the header
};

class PictureRead : public PictureTest {};

TEST_F(PictureRead, AcceptedPicturesLandInDisplayMemory) {
    const Accepted cases[] = {
        {"stpx.pic", 3, 200, 3, false, 24},
        {"ilbm.pic", 3, 200, 3, false, 24},
        {"extra_chunks.pic", 3, 200, 3, false, 24},
        {"big_cmap.pic", 3, 200, 3, false, 96},
        {"skip_codes.pic", 3, 200, 3, false, 24},
        {"tall.pic", 3, 210, 3, false, 24},
        {"four_planes_packed.pic", 3, 200, 4, false, 48},
        {"four_planes_raw.pic", 3, 200, 4, false, 48},
        {"four_planes_raw.pic", 4, 200, 4, true, 48},
        {"same_header_twice.pic", 3, 200, 3, false, 24},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " wanting " + std::to_string(c.planesWanted));
        fill_display(0x55);
        picture_header_init();
        std::string path = std::string("C:\\") + c.file;
        PictureHeader* h = read_picture(path.c_str(), 0, &page, c.planesWanted);
        ASSERT_EQ(h, &pictureHeader);
        EXPECT_EQ(h->w, 320);
        EXPECT_EQ(h->h, c.rows);
        EXPECT_EQ(h->nPlanes, c.planes);
        EXPECT_EQ(h->xAspect, 10);
        EXPECT_EQ(h->pageHeight, int16_t(c.rows));
        EXPECT_EQ(h->bitmap.bytesPerRow, 40);
        EXPECT_EQ(h->bitmap.rows, c.rows);
        EXPECT_EQ(h->bitmap.depth, c.planes);
        EXPECT_TRUE(h->bitmap.planes[0].is_null());
        int badMap = 0;
        for (int i = 0; i < 96; ++i) badMap += h->colorMap[i] != (i < c.cmapBytes ? cmap_byte(i) : 0);
        EXPECT_EQ(badMap, 0);

        EXPECT_EQ(rows_off_pattern(0, 200), 0);
        EXPECT_EQ(bytes_not(3, 0, 8000, c.plane3Written ? 0xFF : 0x55), 0);
        // Only 200 rows are decoded, whatever the height.
        for (int p = 0; p < 4; ++p) EXPECT_EQ(bytes_not(p, 8000, 8400, 0x55), 0) << "plane " << p;
        EXPECT_TRUE(alerts().empty());
        EXPECT_TRUE(at_rest());
        EXPECT_TRUE(pointer_shown());
    }
}

struct Refused {
    const char* file;
    uint16_t alert;
    int goodRows;  // rows decoded before the damage; -1: nothing may be drawn
};

TEST_F(PictureRead, DamagedFilesAreRefusedWithTheirAlert) {
    const Refused cases[] = {
        {"missing.pic", 9, -1},
        {"short_form.pic", 10, -1},
        {"not_form.pic", 10, -1},
        {"anim_type.pic", 10, -1},
        {"short_chunk_header.pic", 10, -1},
        {"short_bmhd.pic", 10, -1},
        {"cmap_first.pic", 10, -1},
        {"body_first.pic", 10, -1},
        {"no_body.pic", 10, -1},
        {"compression2.pic", 10, -1},
        {"damaged_body.pic", 10, 0},
        {"truncated_body.pic", 10, 100},
        {"run_overrun.pic", 10, 50},
        // The body would be decoded at the size of a header nobody checked.
        {"second_header.pic", 11, -1},
        {"second_header_early.pic", 11, -1},
    };
    // Twice over, more reads than DOS has file handles: a file left open
    // by a failed read would make the last open below fail.
    for (int round = 0; round < 2; ++round) {
        for (const Refused& c : cases) {
            SCOPED_TRACE(c.file);
            fill_display(0x55);
            mark_log();
            std::string path = std::string("C:\\") + c.file;
            EXPECT_EQ(read_picture(path.c_str(), 0, &page, 3), nullptr);
            EXPECT_EQ(alerts(), std::vector<std::string>{"alert " + std::to_string(c.alert)});
            EXPECT_TRUE(at_rest());
            EXPECT_TRUE(pointer_shown());
            if (c.goodRows < 0) {
                for (int p = 0; p < 4; ++p) EXPECT_EQ(bytes_not(p, 0, 8000, 0x55), 0) << "plane " << p;
            } else {
                EXPECT_EQ(rows_off_pattern(0, c.goodRows), 0);
            }
        }
    }
    pc::DosFile* f = pc::dos_fopen("C:\\stpx.pic", "rb");
    EXPECT_NE(f, nullptr);
    if (f) pc::dos_fclose(f);
}

TEST_F(PictureRead, RunPastTheRowsEndStaysInItsRow) {
    fill_display(0x55);
    EXPECT_EQ(read_picture("C:\\run_overrun.pic", 0, &page, 3), nullptr);
    EXPECT_EQ(rows_off_pattern(0, 50), 0);
    // Row 50, plane 0: the literal's 38 bytes and the 2 repeat bytes that fit.
    EXPECT_EQ(bytes_not(0, 50 * 40, 50 * 40 + 38, 0xA5), 0);
    EXPECT_EQ(bytes_not(0, 50 * 40 + 38, 51 * 40, 0x3C), 0);
    // The 3 bytes past the row's end never reach the row below.
    EXPECT_EQ(bytes_not(0, 51 * 40, 8000, 0x55), 0);
    for (int p = 1; p < 4; ++p) EXPECT_EQ(bytes_not(p, 50 * 40, 8000, 0x55), 0) << "plane " << p;
}

TEST_F(PictureRead, HeaderOnlyStopsAfterTheColourMap) {
    for (const char* file : {"stpx.pic", "damaged_body.pic", "no_body.pic", "big_cmap.pic"}) {
        SCOPED_TRACE(file);
        fill_display(0x55);
        std::string path = std::string("C:\\") + file;
        PictureHeader* h = read_picture(path.c_str(), 1, &page, 3);
        ASSERT_EQ(h, &pictureHeader);
        EXPECT_EQ(h->w, 320);
        EXPECT_EQ(h->h, 200);
        EXPECT_EQ(h->nPlanes, 3);
        EXPECT_EQ(h->colorMap[3], cmap_byte(3));
        for (int p = 0; p < 4; ++p) EXPECT_EQ(bytes_not(p, 0, 8000, 0x55), 0) << "plane " << p;
    }
    EXPECT_TRUE(alerts().empty());
}

// The header the callers check is the first. A second one that differs is
// the wrong size as soon as the reader meets it: in the header-only read
// when it stands before the colour map, else in the full read (above).
TEST_F(PictureRead, ASecondHeaderThatDiffersIsTheWrongSizeWhereverItStands) {
    struct Case {
        const char* file;
        bool headerPasses;
    } cases[] = {{"second_header.pic", true}, {"second_header_early.pic", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = std::string("C:\\") + c.file;
        mark_log();
        PictureHeader* h = read_picture(path.c_str(), 1, &page, 3);
        if (c.headerPasses) {
            ASSERT_EQ(h, &pictureHeader);
            EXPECT_EQ(h->w, 320);
            EXPECT_EQ(h->h, 200);
            EXPECT_TRUE(alerts().empty());
        } else {
            EXPECT_EQ(h, nullptr);
            EXPECT_EQ(alerts(), std::vector<std::string>{"alert 11"});
        }
    }
}

TEST_F(PictureRead, EachReadForgetsThePlanePointer) {
    pictureHeader.bitmap.planes[0] = pc::FarPtr{0xA400, 0};
    ASSERT_NE(read_picture("C:\\stpx.pic", 1, &page, 3), nullptr);
    EXPECT_TRUE(pictureHeader.bitmap.planes[0].is_null());
}

}  // namespace
