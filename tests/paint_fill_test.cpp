// The span fill on display memory: what it fills and what it leaves, against
// a plain 4-connected flood of the same picture.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "paint/fill.h"
#include "support/machine_fixture.h"

namespace {

constexpr int W = 320, H = 200;
using Picture = std::vector<uint8_t>;  // W x H colours

// Pictures go to display memory and come back through set_pixel and pixel on page 0. What
// flood_fill did is then judged against flooded, a slow queue-based model that shares no code with
// it.
class FillTest : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        fill_display(0);
    }
    void TearDown() override {
        // One test lowers this global limit to 8. It is put back here rather than in that test, so
        // the next test gets the full capacity even when a check ends a test early.
        fillPendingLimit = kFillPendingCapacity;
        MachineTest::TearDown();
    }

    void put(const Picture& p) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) set_pixel(0, x, y, p[size_t(y) * W + x]);
    }
    Picture get() const {
        Picture p(size_t(W) * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) p[size_t(y) * W + x] = pixel(0, x, y);
        return p;
    }

    // The region of (x, y)'s colour in the planes of mask, 4-connected,
    // takes colour in those planes.
    static Picture flooded(Picture p, int x, int y, uint8_t colour, uint8_t mask) {
        // Planes outside mask take no part in the comparison: with mask 1, colours 0, 2, 4 and 6
        // all count as 0 and belong to one region.
        auto key = [&](int px, int py) { return uint8_t(p[size_t(py) * W + px] & mask); };
        uint8_t seed = key(x, y);
        if (seed == (colour & mask)) return p;
        std::vector<bool> seen(p.size());
        std::deque<std::pair<int, int>> todo{{x, y}};
        // Pixels are marked when they are queued, not when they are taken out, so a pixel reached
        // from two neighbours is queued once.
        seen[size_t(y) * W + x] = true;
        while (!todo.empty()) {
            auto [cx, cy] = todo.front();
            todo.pop_front();
            uint8_t& c = p[size_t(cy) * W + cx];
            // Planes outside mask keep their bits: colour 6 filled with 1 under mask 1 becomes 7,
            // not 1.
            c = uint8_t((c & ~mask) | (colour & mask));
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int i = 0; i < 4; ++i) {
                int nx = cx + dx[i], ny = cy + dy[i];
                // The bounds are tested before the index is used. Without them, x = -1 on row 5
                // would index pixel 319 of row 4, and the model would leak round the edge.
                if (nx < 0 || ny < 0 || nx >= W || ny >= H || seen[size_t(ny) * W + nx]) continue;
                if (key(nx, ny) != seed) continue;
                seen[size_t(ny) * W + nx] = true;
                todo.push_back({nx, ny});
            }
        }
        return p;
    }

    ::testing::AssertionResult same(const Picture& want) const {
        Picture got = get();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (got[size_t(y) * W + x] != want[size_t(y) * W + x])
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is "
                                                         << int(got[size_t(y) * W + x]) << ", not "
                                                         << int(want[size_t(y) * W + x]);
        return ::testing::AssertionSuccess();
    }
};

Picture drawn(const std::function<uint8_t(int, int)>& colour) {
    Picture p(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) p[size_t(y) * W + x] = colour(x, y);
    return p;
}

// Rows of alternating colours round a box whose walls alternate too, so
// that a pixel taking the colour of the row above or below shows.
uint8_t striped_box(int x, int y) {
    // The ?: splits the upright walls, corners included, from the level ones. The box spans x 37
    // to 150 and y 20 to 90, which leaves 38 to 149 by 21 to 89 inside.
    bool wall = (x == 37 || x == 150) ? (y >= 20 && y <= 90) : (y == 20 || y == 90) && x >= 37 && x <= 150;
    if (wall) return uint8_t(2 + (y & 1) * 4);
    if (x > 37 && x < 150 && y > 20 && y < 90) return 0;
    return uint8_t(3 + (y & 1) * 2);
}

// A diamond whose sides touch only at corners, over colour 0.
uint8_t diamond(int x, int y) {
    // The distance from (160, 100) in steps along x and y. At 40 it gives pixels such as (200,
    // 100) and (199, 101), which meet only at a corner: a 4-connected fill stops there, an
    // 8-connected one would get out.
    int d = (x > 160 ? x - 160 : 160 - x) + (y > 100 ? y - 100 : 100 - y);
    return d == 40 ? 2 : 0;
}

TEST_F(FillTest, FillsTheRegionAndNothingBesideIt) {
    struct Case {
        const char* what;
        uint8_t (*picture)(int, int);
        int x, y;
        uint8_t colour, depth;
    } cases[] = {
        {"inside a striped box: walls and the rows around keep their colours", striped_box, 60, 50, 1, 3},
        {"round the outside of the box, to every edge of the picture", striped_box, 0, 0, 7, 3},
        {"inside a diamond of corner-touching sides", diamond, 160, 100, 5, 3},
        {"the whole picture in one colour", [](int, int) { return uint8_t(0); }, 319, 199, 6, 3},
        {"one plane: the onion planes neither stop nor take the fill",
         [](int x, int y) { return uint8_t(((x / 7 + y / 5) % 4) * 2 | diamond(x, y) / 2); }, 160, 100, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture before = drawn(c.picture);
        put(before);
        // A result of 1 means the fill ran to its end; a full pending list gives 0.
        EXPECT_EQ(flood_fill(pc::FarPtr{0xA000, 0}, c.depth, c.colour, int16_t(c.x), int16_t(c.y)), 1);
        // The depth becomes a plane mask: depth 3 gives 0x0F >> 1 = 7, and depth 1 gives 0x0F >> 3
        // = 1.
        EXPECT_TRUE(same(flooded(before, c.x, c.y, c.colour, uint8_t(0x0F >> (4 - c.depth)))));
        EXPECT_TRUE(at_rest());
    }
}

TEST_F(FillTest, ASeedAlreadyInTheFillColourChangesNothing) {
    Picture before = drawn(striped_box);
    put(before);
    // (60, 50) lies inside the box, where the colour is already 0. Having nothing to do still
    // counts as a finished fill, so the result is 1.
    EXPECT_EQ(flood_fill(pc::FarPtr{0xA000, 0}, 3, 0, 60, 50), 1);
    EXPECT_TRUE(same(before));
}

TEST_F(FillTest, AFullPendingListStopsWithPartOfTheRegionFilled) {
    // Many short runs above and below: more starts than the list may hold.
    Picture before = drawn([](int x, int y) { return uint8_t((y % 2 == 1 && x % 3 == 0) ? 2 : 0); });
    put(before);
    // Row 100 is one unbroken run, but colour 2 at every third pixel cuts rows 99 and 101 into 107
    // short runs each, far more than eight starts.
    fillPendingLimit = 8;
    EXPECT_EQ(flood_fill(pc::FarPtr{0xA000, 0}, 3, 1, 100, 100), 0);
    Picture after = get();
    EXPECT_EQ(after[size_t(100) * W + 0], 1) << "the run's first words are filled";
    EXPECT_NE(after, flooded(before, 100, 100, 1, 7)) << "the fill stopped before the end";
    EXPECT_TRUE(at_rest());
}

}  // namespace
