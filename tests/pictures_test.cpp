// The interface pictures as the screens draw them: sizes and planes that fit
// the gadgets they dress, tables that hold exactly what the maps show, and a
// map reader that turns a slip in a hand edit into an error.
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <sstream>
#include <string>

#include "assets/pictures/picture_map.h"
#include "shell/pictures.h"

namespace {

// Reads the whole map in binary mode, so line ends reach the parser as they are stored. A file
// that cannot be opened gives an empty string, which the parser turns down with "no header", so a
// wrong name fails the test instead of passing unseen.
std::string read_map(const std::string& file) {
    std::ifstream in(std::string(STOPMO_SOURCE_DIR) + "/assets/pictures/" + file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Colour of pixel (x, y) read straight from image data laid out as the
// image drawing reads it; planes not picked take their on/off bit.
int pixel(const uint16_t* data, int w, int h, int depth, unsigned pick, unsigned onOff, int x, int y) {
    // perRow rounds up to whole 16-bit words: 17 pixels take 2. index counts the picked planes
    // passed so far, because the data holds no words for the others.
    int perRow = (w + 15) / 16, colour = 0, index = 0;
    for (int p = 0; p < depth; ++p) {
        int bit;
        if (pick & (1u << p)) {
            // Plane blocks are h rows long and packed by index, not by p: with pick 0x5, plane 2
            // is the second block. The leftmost pixel is the top bit of its word, so x = 17 is bit
            // 14 of word 1.
            uint16_t word = data[(index++ * h + y) * perRow + x / 16];
            bit = (word >> (15 - x % 16)) & 1;
        } else {
            bit = (onOff >> p) & 1;
        }
        colour |= bit << p;
    }
    return colour;
}

// One picture's map file, its compiled constants (held by reference) and the values wanted of
// them. The wanted values are written out by hand, so a map and a table that change together still
// fail if they no longer fit the gadget.
struct PictureCase {
    const char* file;
    const uint16_t* data;
    const int16_t& width;
    const int16_t& height;
    const int16_t& depth;
    const uint8_t& pick;
    const uint8_t& onOff;
    int wantWidth, wantHeight, wantDepth;
    unsigned wantPick, wantOnOff;
};

// Fills the first seven fields of PictureCase, in their order. Width, height and depth share a
// type, so swapping two here would still compile and only show up as failed checks.
#define PIC(file, name) file, k##name##Data, k##name##Width, k##name##Height, k##name##Depth, k##name##PlanePick, \
                        k##name##PlaneOnOff

// What each gadget, box and panel needs of its picture.
const PictureCase kPictures[] = {
    {PIC("pencil_paper.txt", PencilPaper), 59, 48, 3, 0x7, 0},
    {PIC("brush.txt", Brush), 57, 48, 3, 0x7, 0},
    {PIC("clapperboard.txt", Clapperboard), 74, 47, 3, 0x7, 0},
    {PIC("dustbin.txt", Dustbin), 56, 47, 3, 0x7, 0},
    {PIC("exit_door.txt", ExitDoor), 60, 51, 3, 0x7, 0},
    {PIC("filing_cabinet.txt", FilingCabinet), 77, 47, 3, 0x7, 0},
    {PIC("snail.txt", Snail), 32, 30, 3, 0x7, 0},
    {PIC("hare.txt", Hare), 32, 30, 3, 0x7, 0},
    // One plane of data into plane 0, plane 2 always set: colours 4 and 5.
    {PIC("play_looped.txt", PlayLooped), 23, 24, 3, 0x1, 0x4},
    {PIC("step_forward.txt", StepForward), 23, 24, 3, 0x1, 0x4},
    {PIC("step_back.txt", StepBack), 23, 24, 3, 0x1, 0x4},
    {PIC("fast_forward.txt", FastForward), 23, 24, 3, 0x1, 0x4},
    {PIC("play.txt", Play), 23, 24, 3, 0x1, 0x4},
    {PIC("stop.txt", Stop), 23, 24, 3, 0x1, 0x4},
    {PIC("rewind.txt", Rewind), 23, 24, 3, 0x1, 0x4},
    {PIC("notch_left.txt", NotchLeft), 17, 16, 3, 0x1, 0x4},
    {PIC("notch_right.txt", NotchRight), 17, 16, 3, 0x1, 0x4},
    {PIC("list_up.txt", ListUp), 26, 23, 3, 0x5, 0},
    {PIC("list_down.txt", ListDown), 26, 23, 3, 0x5, 0},
    {PIC("speed_knob.txt", SpeedKnob), 10, 12, 3, 0x7, 0},
    {PIC("question_mark.txt", QuestionMark), 85, 121, 3, 0x7, 0},
    {PIC("tick.txt", Tick), 27, 26, 3, 0x7, 0},
    {PIC("cross.txt", Cross), 25, 25, 3, 0x7, 0},
};
#undef PIC

TEST(Pictures, SizesAndPlanesFitTheirGadgetsAndTablesHoldTheMaps) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.width, c.wantWidth);
        EXPECT_EQ(c.height, c.wantHeight);
        EXPECT_EQ(c.depth, c.wantDepth);
        EXPECT_EQ(c.pick, c.wantPick);
        EXPECT_EQ(c.onOff, c.wantOnOff);

        // The map is parsed afresh here, so a table left behind after its map was edited shows up
        // as a difference.
        picmap::Result map = picmap::parse(read_map(c.file));
        ASSERT_TRUE(map.ok) << map.error;
        // These two must hold before the pixel loop, which uses the table's size to index the
        // map's picture.
        ASSERT_EQ(map.picture.width, c.width);
        ASSERT_EQ(map.picture.height, c.height);
        // Differing pixels are counted rather than checked one at a time, so a stale table gives
        // one failure with a total instead of thousands of messages.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (pixel(c.data, c.width, c.height, c.depth, c.pick, c.onOff, x, y) != map.picture.at(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0);
        // No stray bits past the right edge, where a wider blit would show them.
        int perRow = (c.width + 15) / 16;
        // Each picked plane adds one data row per picture row, and only the last word of a row can
        // hold spare bits. At width 59 a row is 4 words, 64 - 59 leaves 5 spare bits and the mask
        // is 0x1F; at width 32 nothing is spare and the mask is 0.
        for (int i = 0; i < std::popcount(static_cast<unsigned>(c.pick)) * c.height; ++i)
            EXPECT_EQ(c.data[i * perRow + perRow - 1] & ((1u << (perRow * 16 - c.width)) - 1), 0u) << "row " << i;
    }
}

// Like PictureCase, but with a hot spot and no plane masks: pointer data has a fixed layout of 16
// rows to a plane, whatever width and height say.
struct PointerCase {
    const char* file;
    const uint16_t* data;
    const int16_t& width;
    const int16_t& height;
    const int16_t& depth;
    const int16_t& hotX;
    const int16_t& hotY;
    int wantHotX, wantHotY;
};

TEST(Pictures, PointersFitTheirSpriteAndShowAtTheHotSpot) {
    const PointerCase pointers[] = {
        {"arrow_pointer.txt", kArrowPointerData, kArrowPointerWidth, kArrowPointerHeight, kArrowPointerDepth,
         kArrowPointerHotX, kArrowPointerHotY, 0, 0},
        {"watch_pointer.txt", kWatchPointerData, kWatchPointerWidth, kWatchPointerHeight, kWatchPointerDepth,
         kWatchPointerHotX, kWatchPointerHotY, 0, 0},
        {"cross_hair_pointer.txt", kCrossHairPointerData, kCrossHairPointerWidth, kCrossHairPointerHeight,
         kCrossHairPointerDepth, kCrossHairPointerHotX, kCrossHairPointerHotY, 6, 6},
    };
    // Only the watch has its exact size pinned; the other pointers just have to fit in 16 x 16.
    EXPECT_EQ(kWatchPointerWidth, 13);
    EXPECT_EQ(kWatchPointerHeight, 15);
    for (const PointerCase& c : pointers) {
        SCOPED_TRACE(c.file);
        EXPECT_LE(c.width, 16);
        EXPECT_LE(c.height, 16);
        EXPECT_EQ(c.depth, 4);
        EXPECT_EQ(c.hotX, c.wantHotX);
        EXPECT_EQ(c.hotY, c.wantHotY);
        // Four planes of 16 one-word rows, then the opacity plane, which the
        // pointer code fills and so must start clear.
        auto opaque = [&](int x, int y) {
            // A pixel is opaque when its colour is not 0, that is, when at least one of the four
            // colour planes has its bit set.
            uint16_t any = 0;
            for (int p = 0; p < 4; ++p) any |= c.data[p * 16 + y];
            return (any >> (15 - x)) & 1;
        };
        for (int y = 0; y < 16; ++y) EXPECT_EQ(c.data[4 * 16 + y], 0u) << "mask row " << y;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Storage is a full 16 x 16 even for a smaller pointer, so the rest must be
                // transparent: for the 13 x 15 watch, columns 13 to 15 and row 15.
                if (x >= c.width || y >= c.height) {
                    EXPECT_FALSE(opaque(x, y)) << x << "," << y;
                }
            }
        // One opaque pixel in the 3 x 3 block around the hot spot is enough, so a pointer may
        // leave the hot spot itself open.
        bool seen = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int x = c.hotX + dx, y = c.hotY + dy;
                // The range tests come before opaque() because a hot spot at 0,0 gives neighbours
                // at -1, which would index outside the plane.
                if (x >= 0 && y >= 0 && x < c.width && y < c.height && opaque(x, y)) seen = true;
            }
        EXPECT_TRUE(seen) << "nothing drawn at or beside the hot spot";

        picmap::Result map = picmap::parse(read_map(c.file));
        ASSERT_TRUE(map.ok) << map.error;
        // pixel() is given 16 x 16 rather than the pointer's own size, since planes lie 16 words
        // apart; a height of 15 would start plane 1 one word early.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(pixel(c.data, 16, 16, 4, 0xF, 0, x, y), map.picture.at(x, y)) << x << "," << y;
    }
}

TEST(PictureMap, WordsRunLeftToRightAcrossWordsAndPlanesInOrder) {
    // 17 wide: the 17th pixel opens a second word; planes 0 and 2 picked.
    picmap::Result r = picmap::parse(
        "# two rows\n"
        "picture T 17 2 depth=3 pick=02\n"
        "50000000000000001\n"
        "04000000000000000\n");
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<uint16_t> w = picmap::words(r.picture);
    // Words run by plane, then row, then left to right. The 5 sets the top bit in planes 0 and 2,
    // the 1 at x = 16 sets the top bit of plane 0's second word, and the 4 at x = 1 in row 1 gives
    // 0x4000 in plane 2. Plane 1 has no words at all.
    EXPECT_EQ(w, (std::vector<uint16_t>{0x8000, 0x8000, 0x0000, 0x0000,    // plane 0
                                        0x8000, 0x0000, 0x4000, 0x0000}));  // plane 2
}

TEST(PictureMap, RejectsMalformedMaps) {
    const struct {
        const char* text;
        // A fragment to be found in the parser's message. In the maps, on= lists plane numbers,
        // not a mask: pick=0 on=2 allows colours 4 and 5 only, so 6 fails for want of plane 1 and
        // 1 fails because plane 2 cannot be off.
        const char* error;
    } cases[] = {
        {"", "no header"},
        {"picture T 2 2 depth=3\n00\n00\n", "needs depth= and pick="},
        {"picture 9T 1 1 depth=1 pick=0\n0\n", "not a C++ identifier"},
        {"picture T 2 2 depth=3 pick=012\n00\n0\n", "row 1 has 1 characters, not 2"},
        {"picture T 2 1 depth=3 pick=012\n00\n00\n", "more than 1 rows"},
        {"picture T 2 3 depth=3 pick=012\n00\n00\n", "ends after 2 of 3 rows"},
        {"picture T 2 1 depth=3 pick=012\n0g\n", "'g' is no colour digit"},
        {"picture T 2 1 depth=3 pick=012\n.0\n", "'.' is no colour digit"},
        {"picture T 1 1 depth=3 pick=012\n8\n", "needs planes this picture does not carry"},
        {"picture T 1 1 depth=3 pick=0 on=2\n6\n", "needs planes this picture does not carry"},
        {"picture T 1 1 depth=3 pick=0 on=2\n1\n", "needs planes this picture does not carry"},
        {"picture T 1 1 depth=3 pick=02\n2\n", "needs planes this picture does not carry"},
        {"picture T 1 1 depth=2 pick=02\n0\n", "beyond the depth"},
        {"picture T 1 1 depth=3 pick=0 on=0\n1\n", "both picked and 'on'"},
        {"picture T 1 1 depth=3 pick=004\n0\n", "no list of planes"},
        {"pointer P 17 1 hot=0,0\n99999999999999999\n", "at most 16 x 16"},
        {"pointer P 2 1 hot=2,0\n99\n", "outside the pointer"},
        {"pointer P 2 1\n99\n", "needs hot=X,Y"},
        {"pointer P 2 1 hot=0,0\n90\n", "neither '.' nor 1-f"},
    };
    for (const auto& c : cases) {
        picmap::Result r = picmap::parse(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        // Checking the message as well keeps a map that is rejected for some other reason from
        // passing. Both checks let the loop go on, so one run reports every failing case.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " gave: " << r.error;
    }
}

}  // namespace
