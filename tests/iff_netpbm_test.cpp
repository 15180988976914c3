// Pictures exchanged with netpbm's ILBM tools: what ppmtoilbm writes reads
// into display memory with the pixels ilbmtoppm decodes from it, and what we
// write decodes through ilbmtoppm to the pixels we wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "iff/picture.h"
#include "support/picture_fixture.h"

namespace {

using testsupport::Bytes;
using testsupport::PictureTest;

// Sends pictures through netpbm's command-line tools in both directions and compares the outcome
// with the display. Files go into the test drive's directory, where the host tools and the DOS
// path on C: reach the same file. ilbmtoppm is the judge both times: read_ppm loads its output,
// and pixels_unlike sets that against the display pixels looked up in pictureHeader.colorMap.
// Comparing colours instead of indexes leaves the peer free to order its colour map as it likes.
struct Ppm {
    int w = 0, h = 0;
    Bytes rgb;
};

// Gives a picture with w and h of 0 when the file is missing, is not P6 with maxval 255 or ends
// early, so the callers' size assertions fail before a pixel is indexed.
Ppm read_ppm(const std::filesystem::path& p) {
    Ppm out;
    std::ifstream in(p, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> out.w >> out.h >> maxval;
    // One whitespace byte separates maxval from the samples; left unread, it would shift every gun
    // by one byte.
    in.get();
    if (magic != "P6" || maxval != 255) return Ppm{};
    out.rgb.resize(size_t(out.w) * size_t(out.h) * 3);
    in.read(reinterpret_cast<char*>(out.rgb.data()), std::streamsize(out.rgb.size()));
    if (!in) return Ppm{};
    return out;
}

bool have_netpbm() { return std::system("command -v ppmtoilbm >/dev/null 2>&1 && command -v ilbmtoppm >/dev/null 2>&1") == 0; }

int run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Eight colours of a peer's own choosing, none of them in our palette order.
const uint8_t kPeerColours[8][3] = {{200, 40, 40}, {0, 0, 0},     {40, 200, 40},  {255, 255, 255},
                                    {40, 40, 200}, {120, 120, 0}, {0, 120, 120}, {120, 0, 120}};

class Netpbm : public PictureTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so the base fixture is not set up and the test body does
        // not run.
        if (!have_netpbm()) GTEST_SKIP() << "netpbm's ppmtoilbm and ilbmtoppm are not installed";
        PictureTest::SetUp();
    }
    // The colour-map entry of the page's pixel (x, y).
    const uint8_t* map_colour(int x, int y) const { return &pictureHeader.colorMap[3 * (pixel(kPageBase, x, y) & 7)]; }
    // Pixels whose colour-map entry differs from the peer's decoded pixel.
    int pixels_unlike(const Ppm& peer) const {
        // The loops reach 320 * 200 * 3 = 192000 bytes of peer.rgb, so callers assert the peer's
        // size first.
        int bad = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                bad += std::memcmp(map_colour(x, y), &peer.rgb[(size_t(y) * 320 + size_t(x)) * 3], 3) != 0;
        return bad;
    }
};

TEST_F(Netpbm, PeerPictureReadsWithThePeersPixels) {
    std::ostringstream ppm;
    ppm << "P6\n320 200\n255\n";
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ppm.write(reinterpret_cast<const char*>(kPeerColours[testsupport::pattern_colour(x, y)]), 3);
    { std::ofstream(drive / "in.ppm", std::ios::binary) << ppm.str(); }
    ASSERT_EQ(run("ppmtoilbm -fixplanes 3 " + quoted(drive / "in.ppm") + " > " + quoted(drive / "PEER.PIC")), 0);
    ASSERT_EQ(run("ilbmtoppm " + quoted(drive / "PEER.PIC") + " > " + quoted(drive / "peer.ppm")), 0);
    Ppm peer = read_ppm(drive / "peer.ppm");
    ASSERT_EQ(peer.w, 320);
    ASSERT_EQ(peer.h, 200);

    PictureHeader* h = read_picture("C:\\PEER.PIC", 1, &page, 3);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->w, 320);
    EXPECT_EQ(h->h, 200);
    EXPECT_EQ(h->nPlanes, 3);
    EXPECT_EQ(h->compression, 1);
    EXPECT_EQ(h->pad1, 0x80);
    // Wiped so that the pixels compared below come from the full read that follows, second
    // argument 0, and not from earlier contents.
    fill_display(0);
    ASSERT_NE(read_picture("C:\\PEER.PIC", 0, &page, 3), nullptr);
    EXPECT_EQ(pixels_unlike(peer), 0);
    EXPECT_TRUE(at_rest());
}

TEST_F(Netpbm, OurPictureDecodesThroughThePeer) {
    fill_display(0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) set_pixel(kPageBase, x, y, uint8_t((x * 7 / 320 + y / 25 + (x & 1)) & 7));
    // The 24 gun values all differ, from 4 up to 4 * (56 + 6 + 1) = 252, so a swapped entry or gun
    // shows.
    for (int c = 0; c < 8; ++c)
        for (int g = 0; g < 3; ++g) pictureHeader.colorMap[3 * c + g] = uint8_t(4 * (c * 8 + g * 3 + 1));
    pictureHeader.bitmap.planes[0] = page.planes[0];
    ASSERT_EQ(write_picture("C:\\OURS.PIC", &pictureHeader), 0);

    // The peer takes only the ILBM form type.
    Bytes b = testsupport::file_bytes(drive / "OURS.PIC");
    ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "STPX");
    // The type sits after FORM and the 4-byte length; replacing four bytes by four leaves the
    // chunk sizes valid.
    std::memcpy(&b[8], "ILBM", 4);
    { std::ofstream(drive / "ours.iff", std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size())); }
    ASSERT_EQ(run("ilbmtoppm " + quoted(drive / "ours.iff") + " > " + quoted(drive / "ours.ppm")), 0);
    Ppm peer = read_ppm(drive / "ours.ppm");
    ASSERT_EQ(peer.w, 320);
    ASSERT_EQ(peer.h, 200);
    EXPECT_EQ(pixels_unlike(peer), 0);
}

}  // namespace
