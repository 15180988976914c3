/*
 * Works out, without drawing, where the magnifier's region and strip lie and how they move. A
 * region covers 320 / factor columns and 2S / factor rows, so that magnified it fills 320 by 2S
 * whatever the factor. zoom_frame_change edits the caller's frame in place, and its result tells
 * the caller whether there is a new frame to store and show. The other functions rely on the frame
 * it leaves: the region inside the picture and inside the strip.
 */
#include "paint/zoom_geometry.h"

#include "paint/panel.h"

namespace {

constexpr int16_t kPictureWidth = 320;

// The region keeps inside the strip: strip top <= region y and the
// region's last row above the strip's end.
void strip_follows_down(ZoomFrame* f, int16_t height, int16_t stripHeight) {
    // Moves the strip only when the region sticks out below it: with S = 40, a 20-row region at 90
    // and the strip at 60, 110 > 100 makes the strip top 70.
    if (f->regionY + height > f->stripTop + stripHeight) f->stripTop = int16_t(f->regionY + height - stripHeight);
}

}  // namespace

int16_t zoom_region_width(uint8_t factor) { return int16_t(kPictureWidth / factor); }
// At factor 2 the region is exactly as tall as the strip, so strip top and region row must then be
// equal.
int16_t zoom_region_height(uint8_t factor, int16_t stripHeight) { return int16_t(2 * stripHeight / factor); }

int16_t zoom_first_strip_top(int16_t regionY, uint8_t factor, int16_t stripHeight, int16_t screenRows) {
    // Too low for a full strip below the region's first row: with S = 40 and 200 rows, a region at
    // 170 gets the strip at 160.
    if (regionY + stripHeight > screenRows) return int16_t(screenRows - stripHeight);
    int16_t top = int16_t(regionY - (stripHeight - zoom_region_height(factor, stripHeight)) / 2);
    return top < 0 ? int16_t(0) : top;
}

// Only upper bounds are applied, so the corner passed in must not be negative. At factor 4 the
// region is 80 wide and x stops at 240.
void zoom_locator_limit(int16_t* x, int16_t* y, uint8_t factor, int16_t stripHeight, int16_t screenRows) {
    if (*y > screenRows - 1) *y = int16_t(screenRows - 1);
    int16_t maxX = int16_t(kPictureWidth - zoom_region_width(factor));
    int16_t maxY = int16_t(screenRows - zoom_region_height(factor, stripHeight));
    if (*x > maxX) *x = maxX;
    if (*y > maxY) *y = maxY;
}

int zoom_frame_change(ZoomFrame* f, uint16_t gadget, int16_t stripHeight, int16_t screenRows) {
    const int16_t width = zoom_region_width(f->factor), height = zoom_region_height(f->factor, stripHeight);
    switch (gadget) {
        case kGadZoomLeft:
            if (f->regionX <= 0) return 0;
            // The last step may be shorter than kZoomStep: from 2 the region goes to 0, and the
            // call still counts as a change.
            f->regionX = int16_t(f->regionX - kZoomStep < 0 ? 0 : f->regionX - kZoomStep);
            return 1;
        case kGadZoomRight:
            if (f->regionX >= kPictureWidth - width) return 0;
            f->regionX = int16_t(f->regionX + kZoomStep > kPictureWidth - width ? kPictureWidth - width
                                                                                : f->regionX + kZoomStep);
            return 1;
        case kGadZoomUp:
            if (f->regionY <= 0) return 0;
            f->regionY = int16_t(f->regionY - kZoomStep < 0 ? 0 : f->regionY - kZoomStep);
            if (f->regionY < f->stripTop) f->stripTop = f->regionY;
            return 1;
        case kGadZoomDown:
            if (f->regionY >= screenRows - height) return 0;
            f->regionY = int16_t(f->regionY + kZoomStep > screenRows - height ? screenRows - height
                                                                             : f->regionY + kZoomStep);
            strip_follows_down(f, height, stripHeight);
            return 1;
        case kGadZoomIn:
            if (f->factor > kZoomMaxFactor - 1) return 0;
            // The smaller region keeps its corner and so lies within the old one; neither picture
            // nor strip limits need checking.
            f->factor = uint8_t(f->factor * 2);
            return 1;
        case kGadZoomOut: {
            if (f->factor <= kZoomMinFactor) return 0;
            f->factor = uint8_t(f->factor / 2);
            int16_t w = zoom_region_width(f->factor), h = zoom_region_height(f->factor, stripHeight);
            // The region has doubled in size and may now cross the edge: from factor 4 to 2, x =
            // 240 comes back to 160. Pulling it up cannot lift it above the strip, because it is
            // never taller than the strip.
            if (f->regionX + w > kPictureWidth) f->regionX = int16_t(kPictureWidth - w);
            if (f->regionY + h > screenRows) f->regionY = int16_t(screenRows - h);
            strip_follows_down(f, h, stripHeight);
            return 1;
        }
        default:
            return 0;
    }
}

void zoom_brush_inside(int16_t* x, int16_t* y, uint8_t width, uint8_t height, const ZoomFrame& f,
                       int16_t stripHeight) {
    const int16_t left = f.regionX, right = int16_t(f.regionX + zoom_region_width(f.factor));
    const int16_t top = int16_t(f.regionY - f.stripTop);
    const int16_t bottom = int16_t(top + zoom_region_height(f.factor, stripHeight));
    const int16_t halfW = int16_t(width >> 1), halfH = int16_t(height >> 1);
    // Right and bottom come first, so a brush larger than the region ends up against the left and
    // top. With right = 80 and width 5, a centre at 79 moves to 77 and covers 75 to 79.
    if (*x - halfW + width > right) *x = int16_t(right - width + halfW);
    if (*x - halfW < left) *x = int16_t(left + halfW);
    if (*y - halfH + height > bottom) *y = int16_t(bottom - height + halfH);
    if (*y - halfH < top) *y = int16_t(top + halfH);
}
