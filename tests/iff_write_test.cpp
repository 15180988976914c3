// Writing pictures out of display memory: the file's layout, its sizes and
// pad byte, what the header carries over from a read, and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "iff/picture.h"
#include "support/picture_fixture.h"

namespace {

using testsupport::Bytes;
using testsupport::file_bytes;
using testsupport::PictureTest;

// Writes the display to a picture file and checks the file at fixed offsets, which hold because
// the chunks before the body have constant sizes. Each layout test prepares display and header,
// calls write(), then loads the file with file_bytes and picks it apart with be32 and text4, both
// of which need four bytes at the given offset. A read leaves the header's plane pointer null, so
// write() sets it anew before each write_picture.
uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
std::string text4(const Bytes& b, size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); }

class PictureWrite : public PictureTest {
protected:
    void draw_pattern() {
        fill_display(0);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) set_pixel(kPageBase, x, y, testsupport::pattern_colour(x, y));
    }
    uint16_t write(const char* path) {
        pictureHeader.bitmap.planes[0] = page.planes[0];
        return write_picture(path, &pictureHeader);
    }
};

TEST_F(PictureWrite, LayoutFromOffsetZero) {
    draw_pattern();
    for (int i = 0; i < 24; ++i) pictureHeader.colorMap[i] = uint8_t(10 * i);
    ASSERT_EQ(write("C:\\OUT.PIC"), 0);
    Bytes b = file_bytes(drive / "OUT.PIC");
    // 80 is everything before the body data: 12 bytes of form header, 28 of BMHD, 32 of CMAP and 8
    // of BODY header.
    ASSERT_GT(b.size(), 80u);
    EXPECT_EQ(text4(b, 0), "FORM");
    EXPECT_EQ(be32(b, 4), b.size() - 8);
    EXPECT_EQ(text4(b, 8), "STPX");
    EXPECT_EQ(text4(b, 12), "BMHD");
    EXPECT_EQ(be32(b, 16), 20u);
    // Words are big-endian: 0x0140 is 320 and 0x00C8 is 200, once for the picture and again for
    // the page.
    const Bytes bmhd = {0x01, 0x40, 0x00, 0xC8, 0, 0, 0, 0, 3, 0, 1, 0, 0, 0, 10, 11, 0x01, 0x40, 0x00, 0xC8};
    EXPECT_EQ(Bytes(b.begin() + 20, b.begin() + 40), bmhd);
    EXPECT_EQ(text4(b, 40), "CMAP");
    EXPECT_EQ(be32(b, 44), 24u);
    EXPECT_EQ(b[48 + 23], 230);
    EXPECT_EQ(text4(b, 72), "BODY");
    uint32_t body = be32(b, 76);
    // 48 is the form type (4), the whole BMHD chunk (28) and the CMAP and BODY headers (8 each);
    // 24 is the colour data.
    EXPECT_EQ(be32(b, 4), 48 + 24 + body + (body & 1));
    EXPECT_EQ(b.size(), 80 + body + (body & 1));
    // The header in memory stays in the machine's byte order.
    EXPECT_EQ(pictureHeader.w, 320);
    EXPECT_TRUE(at_rest());
    EXPECT_TRUE(pointer_shown());

    // And it reads back to the same pixels and colours.
    fill_display(0);
    // Cleared so that the 230 found below must come from the file.
    std::memset(pictureHeader.colorMap, 0, sizeof pictureHeader.colorMap);
    ASSERT_NE(read_picture("C:\\OUT.PIC", 0, &page, 3), nullptr);
    EXPECT_EQ(rows_off_pattern(0, 200), 0);
    EXPECT_EQ(pictureHeader.colorMap[23], 230);
}

TEST_F(PictureWrite, OddBodyGetsOnePadByteCountedOnlyInTheForm) {
    struct Case {
        const char* what;
        bool oneLiteralRow;  // row 0, plane 0: 40 different bytes (41 packed)
        uint32_t body, form, length;
    };
    // An all-zero picture packs to 2 bytes per plane row: 600 x 2.
    const Case cases[] = {
        {"even body", false, 1200, 48 + 24 + 1200, 8 + 48 + 24 + 1200},
        {"odd body", true, 1239, 48 + 24 + 1240, 8 + 48 + 24 + 1240},
    };
    // In the odd case 599 plane rows of 2 bytes and one of 41, a control byte and 40 literals,
    // make 1239, padded to 1240.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill_display(0);
        if (c.oneLiteralRow)
            for (uint32_t i = 0; i < 40; ++i) m.vga.set_plane_byte(0, kPageBase + i, uint8_t(i + 1));
        ASSERT_EQ(write("C:\\PAD.PIC"), 0);
        Bytes b = file_bytes(drive / "PAD.PIC");
        ASSERT_EQ(b.size(), c.length);
        EXPECT_EQ(be32(b, 76), c.body);
        EXPECT_EQ(be32(b, 4), c.form);
        // In the even case this is the last run's repeated zero, in the odd case the pad byte.
        EXPECT_EQ(b.back(), 0);
    }
}

TEST_F(PictureWrite, HeaderCarriesWhatTheLastReadLeft) {
    // The file has four planes, yet the depth byte expected below is 3.
    ASSERT_NE(read_picture("C:\\four_planes_packed.pic", 1, &page, 3), nullptr);
    pictureHeader.x = 5;
    pictureHeader.pad1 = 0x80;
    pictureHeader.masking = 2;
    pictureHeader.transparentColor = 0x0102;
    fill_display(0);
    ASSERT_EQ(write("C:\\KEEP.PIC"), 0);
    Bytes b = file_bytes(drive / "KEEP.PIC");
    // Size and depth come from the screen; the rest as the header held it.
    const Bytes bmhd = {0x01, 0x40, 0x00, 0xC8, 0, 5, 0, 0, 3, 2, 1, 0x80, 1, 2, 10, 11, 0x01, 0x40, 0x00, 0xC8};
    EXPECT_EQ(Bytes(b.begin() + 20, b.begin() + 40), bmhd);
    EXPECT_EQ(pictureHeader.bitmap.bytesPerRow, 40);
    EXPECT_EQ(pictureHeader.bitmap.rows, 200);
    EXPECT_EQ(pictureHeader.bitmap.depth, 3);
}

TEST_F(PictureWrite, FileThatCannotBeCreatedGivesSevenAndShowsNothing) {
    mark_log();
    // NODIR is not on the drive, and the failure is told by the return value alone.
    EXPECT_EQ(write("C:\\NODIR\\OUT.PIC"), 7);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(at_rest());
    EXPECT_TRUE(pointer_shown());
}

}  // namespace
