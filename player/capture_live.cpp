// The onion skins of the live view, their colours, and the clock that
// paces time-lapse and the retries of a camera that stopped.
#include "player/capture_live.h"

#include "gfx/palette.h"
#include "gfx/planes.h"
#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "paint/editor_buffers.h"
#include "pc/pc.h"
#include "player/capture.h"

CaptureLive captureLive{};

namespace {

constexpr uint32_t kDayCs = 24u * 60 * 60 * 100;

// Index 8 + live + 2 x before + 4 x after. The live picture stays black on
// near-white paper, as without skins; each skin is a light tint (warm for
// the pose before, cool for the pose after, lavender where they agree), and
// live ink over a skin stays dark, tinted the skin's way, so the picture
// being judged is always the darkest thing on the screen. Red against blue
// keeps apart for the commonest colour blindness too.
//                                      blue green red
constexpr PaletteEntry kSkinColours[8] = {
    {60, 60, 60, 0},  // paper
    {0, 0, 0, 0},     // live ink
    {34, 38, 63, 0},  // the pose before: light red
    {0, 0, 38, 0},    // live ink over it: dark red
    {63, 46, 30, 0},  // the pose after: light blue
    {40, 6, 0, 0},    // live ink over it: dark blue
    {60, 40, 52, 0},  // both poses: lavender
    {32, 0, 16, 0},   // live ink over both: deep violet
};

const BitMap* page0() { return &framePages[0]; }

// The nearest exposure before `from` that is neither blank nor frame
// `unlike`; -1 when there is none.
int nearest_before(int from, uint16_t unlike) {
    for (int i = from - 1; i >= 0; --i) {
        uint16_t f = exposureSheet.entries[i];
        if (f != 0 && f != unlike) return i;
    }
    return -1;
}

void draw_skin(uint16_t frame, uint8_t plane) {
    const FrameRecord& r = frameTable[frame];
    if (frame == 0 || !r.method) {
        gfx_clear_planes(page0()->planes[0], kPlaneBytes, 0, uint8_t(1 << plane));
        return;
    }
    // The frame is laid out on the picture page, which the capture screen
    // does not use, and its ink marked in the plane.
    BitMap* scratch = &framePages[kPicturePage];
    uint8_t* data = r.data;
    r.method->showAlone(scratch, &data, r.method->page);
    gfx_mark_ink(scratch->planes[0], page0()->planes[0], kPlaneBytes, plane);
}

}  // namespace

void capture_live_open() {
    pc::LiveView v = pc::live_view();
    captureLive = CaptureLive{};
    captureLive.on = v.on;
    captureLive.skins = true;
    captureLive.intervalS = v.interval_s;
    capture_skins_forget();
}

bool capture_skins_shown() {
    const CaptureLive& l = captureLive;
    return l.on && l.skins && !l.lastTake && !backgroundMode;
}

void capture_skin_frames(uint16_t position, uint16_t* before, uint16_t* after) {
    const ExposureSheet& s = exposureSheet;
    int b = nearest_before(position, 0);
    *before = b >= 0 ? s.entries[b] : 0;
    *after = 0;
    if (position < s.count) {
        for (uint16_t i = position; i < s.count; ++i)
            if (s.entries[i] != 0) {
                *after = s.entries[i];
                break;
            }
    } else if (b >= 0) {
        // A frame held on several exposures is one pose: the skin is the
        // pose before it, not the same picture again.
        int a = nearest_before(b, *before);
        if (a >= 0) *after = s.entries[a];
    }
}

void capture_skins_update() {
    uint16_t frames[2];
    capture_skin_frames(capture_position, &frames[0], &frames[1]);
    for (int k = 0; k < 2; ++k) {
        if (captureLive.skinFrames[k] == frames[k]) continue;
        draw_skin(frames[k], uint8_t(1 + k));
        captureLive.skinFrames[k] = frames[k];
    }
}

void capture_skins_forget() { captureLive.skinFrames[0] = captureLive.skinFrames[1] = kSkinsUnknown; }

void skin_palette(PaletteEntry* palette) {
    for (int j = 0; j < 8; ++j) palette[8 + j] = kSkinColours[j];
}

uint32_t capture_clock_cs() {
    uint8_t h, m, s, cs;
    pc::dos_gettime(&h, &m, &s, &cs);
    return ((uint32_t(h) * 60 + m) * 60 + s) * 100 + cs;
}

uint32_t capture_cs_since(uint32_t from, uint32_t now) { return (now + kDayCs - from) % kDayCs; }
