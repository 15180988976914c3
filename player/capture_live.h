// The capture screen's live view, when the launcher asks for it: while the
// screen has nothing else to do it grabs again, so the frame screen shows
// the camera as it is. In frame mode a grab keeps one plane, which leaves
// planes 1 and 2 of the frame page for onion skins: the pose before the
// capture place in plane 1, the pose after it (or, at the end of the sheet,
// the one before that) in plane 2, and palette entries 8-15 tell the eight
// mixtures apart. Keys: O skins off and on, L the last take instead of the
// live picture and back, T time-lapse on and off.
#pragma once
#include <cstdint>

struct PaletteEntry;

struct CaptureLive {
    bool on;            // live view for this opening of the screen
    bool skins;         // onion skins over the live picture (O)
    bool lastTake;      // the last take is shown instead of the live picture (L)
    bool timeLapse;     // a take every intervalS seconds (T)
    uint16_t intervalS;
    uint32_t lapseFrom;     // centiseconds of the day the next interval counts from
    bool failing;       // the last live grab failed; "No video signal." was shown
    uint32_t failedAt;  // centiseconds of the day of that failure
    // The frames the skins show (plane 1, plane 2); kSkinsUnknown when the
    // planes must be drawn again.
    int32_t skinFrames[2];
};
extern CaptureLive captureLive;

constexpr int32_t kSkinsUnknown = -1;
// The short beep of a time-lapse take.
constexpr uint16_t kLapseBeepHz = 1000;
constexpr unsigned kLapseBeepMs = 60;
// A live grab that failed is tried again after this long (centiseconds).
constexpr uint32_t kLiveRetryCs = 100;

// At the screen's opening: live view as the launcher said, skins on, the
// rest off.
void capture_live_open();
// Skins belong on the frame page now: live view, frame mode, the live
// picture on show, skins on.
bool capture_skins_shown();
// The skins' frames for a capture position: the nearest frame before it and
// the nearest at or after it inside the sheet; at the append place the two
// nearest different frames before it. Blank entries are passed over; 0 = none.
void capture_skin_frames(uint16_t position, uint16_t* before, uint16_t* after);
// Planes 1 and 2 of frame page 0 made to show the skins of capture_position,
// drawn again only when the frames they show changed (or were forgotten).
void capture_skins_update();
// The planes were written over, or the frames' pictures changed.
void capture_skins_forget();
// Palette entries 8-15: the live picture's paper and ink over each mixture
// of the two skins.
void skin_palette(PaletteEntry* palette);
// The machine's time of day in centiseconds, and the time from one such
// reading to a later one (across midnight too).
uint32_t capture_clock_cs();
uint32_t capture_cs_since(uint32_t from, uint32_t now);
