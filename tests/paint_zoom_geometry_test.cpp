// The magnifier's arithmetic: region sizes, the strip's start, where the
// locator may stand, the arrows and factor gadgets, and the brush kept
// inside the region.
#include <gtest/gtest.h>

#include "paint/panel.h"
#include "paint/zoom_geometry.h"

namespace {

constexpr int16_t S = 48, H = 200;

// A region is 320 / z pixels wide and 2 * S / z rows high, so factor 4 gives 80 by 24.
TEST(ZoomGeometry, RegionSizeAndStripStart) {
    const struct {
        uint8_t z;
        int16_t w, h;
    } sizes[] = {{2, 160, 48}, {4, 80, 24}, {8, 40, 12}, {16, 20, 6}};
    for (const auto& s : sizes) {
        EXPECT_EQ(zoom_region_width(s.z), s.w);
        EXPECT_EQ(zoom_region_height(s.z, S), s.h);
    }
    // The spare rows are split above and below the region: (48 - 24) / 2 = 12, and 100 - 12 = 88.
    EXPECT_EQ(zoom_first_strip_top(100, 4, S, H), 88);  // the region in the strip's middle
    EXPECT_EQ(zoom_first_strip_top(160, 4, S, H), 152);  // the strip at the picture's foot
    // Factor 16 leaves 42 spare rows, so centring would give 5 - 21 = -16; the start is held at 0.
    EXPECT_EQ(zoom_first_strip_top(5, 16, S, H), 0);     // not above the picture
    EXPECT_EQ(zoom_first_strip_top(5, 2, S, H), 5);
}

// The top left corner goes no further than 320 less the region's width and 200 less its height:
// 240 and 176 at factor 4. A corner within the limits, such as (10, 20), is kept.
TEST(ZoomGeometry, TheLocatorKeepsTheRegionInsideThePicture) {
    const struct {
        int16_t x, y;
        uint8_t z;
        int16_t wantX, wantY;
    } cases[] = {
        {319, 199, 4, 240, 176}, {319, 250, 2, 160, 152}, {10, 20, 16, 10, 20}, {310, 197, 16, 300, 194},
    };
    for (const auto& c : cases) {
        int16_t x = c.x, y = c.y;
        zoom_locator_limit(&x, &y, c.z, S, H);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
}

// Arrows move the region by 4 picture pixels, less at an edge: 238 goes to 240, and the result is
// still 1 because something moved. The strip follows only when the region would leave it: moved
// down to row 114, the region ends at 138, so the strip starts at 138 - 48 = 90. Zooming out keeps
// the region's corner unless the larger region no longer fits there.
TEST(ZoomGeometry, ArrowsAndFactorGadgets) {
    const struct {
        const char* what;
        ZoomFrame before;
        uint16_t gadget;
        int changed;
        ZoomFrame after;
    } cases[] = {
        {"left by 4", {40, 100, 88, 4}, kGadZoomLeft, 1, {36, 100, 88, 4}},
        {"left stops at 0", {2, 100, 88, 4}, kGadZoomLeft, 1, {0, 100, 88, 4}},
        {"left at 0", {0, 100, 88, 4}, kGadZoomLeft, 0, {0, 100, 88, 4}},
        {"right stops at the edge", {238, 100, 88, 4}, kGadZoomRight, 1, {240, 100, 88, 4}},
        {"right at the edge", {240, 100, 88, 4}, kGadZoomRight, 0, {240, 100, 88, 4}},
        {"up inside the strip", {0, 100, 88, 4}, kGadZoomUp, 1, {0, 96, 88, 4}},
        {"up takes the strip along", {0, 90, 88, 4}, kGadZoomUp, 1, {0, 86, 86, 4}},
        {"up stops at 0", {0, 3, 0, 4}, kGadZoomUp, 1, {0, 0, 0, 4}},
        {"down inside the strip", {0, 100, 88, 4}, kGadZoomDown, 1, {0, 104, 88, 4}},
        {"down takes the strip along", {0, 110, 88, 4}, kGadZoomDown, 1, {0, 114, 90, 4}},
        {"down stops at the foot", {0, 174, 152, 4}, kGadZoomDown, 1, {0, 176, 152, 4}},
        {"down at the foot", {0, 176, 152, 4}, kGadZoomDown, 0, {0, 176, 152, 4}},
        {"in", {0, 100, 88, 8}, kGadZoomIn, 1, {0, 100, 88, 16}},
        {"in at 16", {0, 100, 88, 16}, kGadZoomIn, 0, {0, 100, 88, 16}},
        {"out", {10, 100, 88, 8}, kGadZoomOut, 1, {10, 100, 88, 4}},
        {"out at 2", {10, 100, 100, 2}, kGadZoomOut, 0, {10, 100, 100, 2}},
        {"out pulls the region in", {290, 190, 152, 16}, kGadZoomOut, 1, {280, 188, 152, 8}},
        {"out moves the strip down", {0, 120, 100, 4}, kGadZoomOut, 1, {0, 120, 120, 2}},
        {"another gadget", {0, 100, 88, 4}, kGadUndo, 0, {0, 100, 88, 4}},
    };
    for (const auto& c : cases) {
        ZoomFrame f = c.before;
        EXPECT_EQ(zoom_frame_change(&f, c.gadget, S, H), c.changed) << c.what;
        EXPECT_EQ(f.regionX, c.after.regionX) << c.what;
        EXPECT_EQ(f.regionY, c.after.regionY) << c.what;
        EXPECT_EQ(f.stripTop, c.after.stripTop) << c.what;
        EXPECT_EQ(f.factor, c.after.factor) << c.what;
        // The region always lies inside the strip.
        EXPECT_LE(f.stripTop, f.regionY) << c.what;
        // At factor 2 the region is as high as the strip, so both checks together force the two to
        // start on the same row.
        EXPECT_LE(f.regionY + zoom_region_height(f.factor, S), f.stripTop + S) << c.what;
    }
}

TEST(ZoomGeometry, EveryBrushStaysInsideTheRegion) {
    for (uint8_t z : {2, 4, 8, 16}) {
        const ZoomFrame f{100, 60, 50, z};
        const int16_t w = zoom_region_width(z), h = zoom_region_height(z, S), top = int16_t(f.regionY - f.stripTop);
        // Centres start 3 pixels outside the region, so brushes hanging over each edge are tried
        // too. Here x is a picture column, while y is a row counted from the strip's top.
        for (uint8_t brush = 1; brush <= 4; ++brush)
            for (int16_t cx = int16_t(f.regionX - 3); cx < f.regionX + w + 3; ++cx)
                for (int16_t cy = int16_t(top - 3); cy < top + h + 3; ++cy) {
                    int16_t x = cx, y = cy;
                    zoom_brush_inside(&x, &y, brush, brush, f, S);
                    // The brush starts half its size, rounded down, before the centre: size 4 at x
                    // 102 covers columns 100 to 103. At factor 16 the region spans columns 100 to
                    // 119, so that brush's centre must end up between 102 and 118.
                    const int16_t x0 = int16_t(x - (brush >> 1)), y0 = int16_t(y - (brush >> 1));
                    ASSERT_GE(x0, f.regionX);
                    ASSERT_LE(x0 + brush, f.regionX + w);
                    ASSERT_GE(y0, top);
                    ASSERT_LE(y0 + brush, top + h);
                    // A brush that fits where it is stays there.
                    if (cx - (brush >> 1) >= f.regionX && cx - (brush >> 1) + brush <= f.regionX + w &&
                        cy - (brush >> 1) >= top && cy - (brush >> 1) + brush <= top + h) {
                        ASSERT_EQ(x, cx);
                        ASSERT_EQ(y, cy);
                    }
                }
    }
}

}  // namespace
