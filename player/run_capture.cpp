// The capture screen's loop. Each pass performs the current action under
// the current class and then looks for a message; without one the action
// runs again. Every action either makes itself idle or names the next one,
// so a pass never repeats a take or a move by itself. With live view an
// idle pass grabs again (capture_live.h).
#include "digitizer/digitizer.h"
#include "gfx/blit.h"
#include "gfx/planes.h"
#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/beep.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "player/capture.h"
#include "player/capture_live.h"
#include "player/player.h"
#include "shell/alerts.h"
#include "shell/frame_screen.h"
#include "shell/list_display.h"
#include "shell/main_entries.h"
#include "shell/main_layout.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "shell/panels.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr uint16_t kNotch = 0x1111;
constexpr uint8_t kFramePlanesMask = 0x07;
constexpr uint8_t kMaskPlane = 0x08;
// The page the player flips to is free while capturing: grabs land there.
constexpr int kGrabFramePage = 1;

struct CaptureLoop {
    uint16_t action, previousAction;
    uint32_t msgClass, previousClass;
    uint16_t code;
    int16_t sliderHeld;
    bool ended;
};

const BitMap* page0() { return &framePages[0]; }

uint16_t entry_at(uint16_t pos) { return pos < exposureSheet.count ? exposureSheet.entries[pos] : 0; }

void go_idle(CaptureLoop& c) { c.action = kCaptureIdle; }

// The grab is a release action: a pass after this performs it.
void then_grab(CaptureLoop& c) {
    c.action = kCaptureGrab;
    c.msgClass = kMsgGadgetUp;
}

void set_depth(uint8_t depth) {
    capture_depth = depth;
    captureGrabPage.depth = depth;
}

// The grab page's picture onto frame page 0 in the planes of the grab's
// depth; the frame planes above it hold the skins or are cleared.
void show_grab() {
    gfx_blit(&captureGrabPage, 0, 0, page0(), 0, 0, kScreenWidth, kScreenHeight, kMintermCopy,
             uint8_t(0xFF >> (3 - capture_depth)));
    if (capture_skins_shown()) {
        capture_skins_update();
        return;
    }
    uint8_t unused = uint8_t(kFramePlanesMask & ~((1 << capture_depth) - 1));
    if (unused) gfx_clear_planes(page0()->planes[0], kPlaneBytes, 0, unused);
}

// One picture from the digitizer onto the frame screen: 1 when it came.
bool grab_picture() {
    ptr_hide();
    if (!digitizer_grab(capture_level)) {
        ptr_show();
        return false;
    }
    set_capture_palette(1);
    digitizer_read_planes(captureGrabPage.planes[0], capture_depth);
    show_grab();
    ptr_show();
    return true;
}

// The live picture back in place of the last take, as it was last grabbed.
void end_last_take() {
    CaptureLive& l = captureLive;
    if (!l.lastTake) return;
    l.lastTake = false;
    capture_skins_forget();
    ptr_hide();
    set_capture_palette(1);
    show_grab();
    ptr_show();
}

void show_frame(CaptureLoop& c) {
    if (captureLive.on) {
        // The live picture stays; the skins follow the new position.
        ptr_hide();
        if (capture_skins_shown()) capture_skins_update();
        ptr_show();
        go_idle(c);
        show_capture_counter(capture_position);
        return;
    }
    set_capture_palette(0);
    ptr_hide();
    FrameRecord& r = frameTable[entry_at(capture_position)];
    // A blank exposure has no store: the page shows colour 0 alone.
    if (entry_at(capture_position) != 0 && r.method)
        r.method->showAlone(page0(), &r.data, r.method->page);
    else
        gfx_clear_planes(page0()->planes[0], kPlaneBytes, 0, kFramePlanesMask);
    ptr_show();
    go_idle(c);
    show_capture_counter(capture_position);
}

void to_append_place_and_grab(CaptureLoop& c) {
    capture_position = exposureSheet.count;
    then_grab(c);
}

// The first exposure of the run of equal frame numbers holding the
// position; inside the sheet it is shown, past it the append place grabs.
void to_run_start(CaptureLoop& c) {
    uint16_t pos = capture_position;
    uint16_t frame = entry_at(pos);
    while (pos > 0 && exposureSheet.entries[pos - 1] == frame) --pos;
    if (pos < exposureSheet.count) {
        capture_position = pos;
        show_frame(c);
    } else {
        to_append_place_and_grab(c);
    }
}

void next_frame(CaptureLoop& c) {
    const ExposureSheet& s = exposureSheet;
    if (s.count == 0) return;
    uint16_t pos = capture_position;
    if (pos + 1 < s.count) {
        uint16_t frame = s.entries[pos];
        uint16_t j = uint16_t(pos + 1);
        while (j < s.count && s.entries[j] == frame) ++j;
        if (j == s.count) {
            to_append_place_and_grab(c);
        } else {
            capture_position = j;
            show_frame(c);
        }
    } else if (pos + 1 == s.count) {
        to_append_place_and_grab(c);
    } else {
        capture_position = 0;
        show_frame(c);
    }
}

void previous_frame(CaptureLoop& c) {
    const ExposureSheet& s = exposureSheet;
    if (s.count == 0) return;
    uint16_t pos = capture_position;
    if (pos == 0) {
        to_append_place_and_grab(c);
        return;
    }
    uint16_t frame = entry_at(pos);
    int j = pos - 1;
    while (j >= 0 && s.entries[j] == frame) --j;
    if (j < 0) {
        to_append_place_and_grab(c);
    } else {
        capture_position = uint16_t(j);
        show_frame(c);
    }
}

// 0 when no frame could be had for the take (the alert has been shown).
bool take_frame(CaptureLoop& c) {
    uint16_t pos = capture_position;
    if (pos == exposureSheet.count || exposureSheet.entries[pos] == 0) {
        if (!new_frame_at(pos)) {
            then_grab(c);
            return false;
        }
    }
    FrameRecord& r = frameTable[exposureSheet.entries[pos]];
    ptr_hide();
    // Only the grab is taken: the skins' planes are emptied first.
    if (captureLive.on) gfx_clear_planes(page0()->planes[0], kPlaneBytes, 0, uint8_t(kFramePlanesMask & ~1));
    capture_skins_forget();
    r.size = r.method->store(page0(), &r.data, frameSize, &r.mask, r.method->page);
    ptr_show();
    capture_position = uint16_t(pos + 1);
    show_capture_counter(capture_position);
    to_run_start(c);
    return true;
}

void take_background(CaptureLoop& c) {
    for (uint8_t i = 0; i < 3; ++i)
        gfx_copy_plane(page0()->planes[0], backgroundBuffer + kPlaneBytes * i, kPlaneBytes, i);
    movieInUse = 1;
    grey_ramp(workingPalette, capture_depth, false);
    go_idle(c);
}

void no_signal() {
    show_error_alert_capture(kAlertNoVideo);
    captureLive.failing = captureLive.on;
    if (captureLive.on) captureLive.failedAt = capture_clock_cs();
}

void grab(CaptureLoop& c) {
    if (grab_picture())
        captureLive.failing = false;
    else
        no_signal();
    go_idle(c);
}

void move_knob(uint16_t value) {
    capture_slider_value = value;
    prop_modify(capture_level_slider(), capturePanel, nullptr, kPropHoriz | kPropNoBorder, value, 0, 0, 0, 1);
}

void level_step(CaptureLoop& c, bool up) {
    uint16_t v = capture_slider_value;
    if (up) {
        if (capture_level < 15) ++capture_level;
        v = v < kNotch ? uint16_t(0) : uint16_t(v - kNotch);
    } else {
        if (capture_level > 0) --capture_level;
        v = v > 0xFFFF - kNotch ? uint16_t(0xFFFF) : uint16_t(v + kNotch);
    }
    move_knob(v);
    digitizer_settings(capture_level, capture_depth);
    then_grab(c);
}

void level_from_knob() {
    uint32_t v = capture_level_slider()->special->horizPot;
    capture_level = v < kNotch ? uint8_t(15) : uint8_t(15 - v * 15 / 0xFFFF);
    capture_slider_value = uint16_t(v);
    digitizer_settings(capture_level, capture_depth);
}

void toggle_mode(CaptureLoop& c) {
    backgroundMode = backgroundMode ? 0 : 1;
    // Background grabs fill every plane, and a time-lapse of backgrounds
    // would only keep its last.
    capture_skins_forget();
    if (backgroundMode) captureLive.timeLapse = false;
    set_depth(backgroundMode ? 3 : 1);
    digitizer_settings(capture_level, capture_depth);
    capture_panel_draw();
    if (backgroundMode) {
        set_capture_palette(0);
        ptr_hide();
        for (uint8_t i = 0; i < 3; ++i)
            gfx_copy_plane(backgroundBuffer + kPlaneBytes * i, page0()->planes[0], kPlaneBytes, i);
        ptr_show();
        go_idle(c);
    } else {
        to_run_start(c);
    }
}

// Time-lapse: the interval is over. Counted from the last due time, so the
// takes keep to the clock; after a long hold-up (an alert) from now.
bool lapse_due() {
    CaptureLive& l = captureLive;
    if (!l.timeLapse) return false;
    uint32_t now = capture_clock_cs(), interval = uint32_t(l.intervalS) * 100;
    uint32_t since = capture_cs_since(l.lapseFrom, now);
    if (since < interval) return false;
    l.lapseFrom = since >= 2 * interval ? now : (l.lapseFrom + interval) % (24u * 60 * 60 * 100);
    return true;
}

// An idle pass of live view: a fresh grab (a camera that failed is tried
// again each second), and the time-lapse take when its time has come.
void live_pass(CaptureLoop& c) {
    CaptureLive& l = captureLive;
    bool due = lapse_due();
    if (l.lastTake && !due) return;
    end_last_take();
    if (l.failing && !due && capture_cs_since(l.failedAt, capture_clock_cs()) < kLiveRetryCs) return;
    if (!grab_picture()) {
        // Said once; the picture on show stays, and no time-lapse frame
        // repeats it.
        if (!l.failing) no_signal();
        l.failing = true;
        l.failedAt = capture_clock_cs();
        return;
    }
    l.failing = false;
    if (!due) return;
    // A sheet that can take no more frames ends the time-lapse.
    bool taken = take_frame(c);
    if (!taken) l.timeLapse = false;
    show_capture_counter(capture_position);
    c.previousAction = c.action;
    c.previousClass = c.msgClass;
    if (taken) speaker_beep(kLapseBeepHz, kLapseBeepMs);
}

void show_last_take() {
    set_capture_palette(0);
    ptr_hide();
    if (backgroundMode) {
        for (uint8_t i = 0; i < 3; ++i)
            gfx_copy_plane(backgroundBuffer + kPlaneBytes * i, page0()->planes[0], kPlaneBytes, i);
    } else {
        uint16_t before, after;
        capture_skin_frames(capture_position, &before, &after);
        FrameRecord& r = frameTable[before];
        if (before != 0 && r.method)
            r.method->showAlone(page0(), &r.data, r.method->page);
        else
            gfx_clear_planes(page0()->planes[0], kPlaneBytes, 0, kFramePlanesMask);
    }
    ptr_show();
}

// The keys of live view; false for the others, which keep their meaning.
bool live_key(uint16_t code) {
    CaptureLive& l = captureLive;
    if (!l.on) return false;
    switch (code) {
        case 'o': case 'O':
            l.skins = !l.skins;
            if (!l.lastTake) {
                capture_skins_forget();
                ptr_hide();
                set_capture_palette(1);
                show_grab();
                ptr_show();
            }
            return true;
        case 'l': case 'L':
            if (l.lastTake) {
                end_last_take();
            } else {
                l.lastTake = true;
                show_last_take();
            }
            return true;
        case 't': case 'T':
            if (backgroundMode) {
                refusal_beep();
                return true;
            }
            l.timeLapse = !l.timeLapse;
            l.lapseFrom = capture_clock_cs();
            show_capture_counter(capture_position);
            return true;
        default:
            return false;
    }
}

void gadget_up(CaptureLoop& c) {
    uint16_t performed = c.action;
    switch (c.action) {
        case kCaptureNext:
            next_frame(c);
            break;
        case kCapturePrevious:
            previous_frame(c);
            break;
        case kCaptureExit:
            c.ended = true;
            return;
        case kCaptureTake:
            if (backgroundMode)
                take_background(c);
            else
                take_frame(c);
            break;
        case kCaptureGrab:
            grab(c);
            break;
        case kCaptureLevelDown:
            level_step(c, false);
            break;
        case kCaptureLevelUp:
            level_step(c, true);
            break;
        case kCaptureModeToggle:
            toggle_mode(c);
            break;
        default:  // idle, and the press-only controls
            break;
    }
    // An idle pass draws nothing, or the loop would redraw for ever.
    if (performed != kCaptureIdle) show_capture_counter(capture_position);
    c.previousAction = c.action;
    c.previousClass = c.msgClass;
}

// Messages that choose no action leave the one in force.
void resume(CaptureLoop& c) {
    c.action = c.previousAction;
    c.msgClass = c.previousClass;
}

void gadget_down(CaptureLoop& c) {
    uint8_t depth = 0;
    switch (c.action) {
        case kCaptureDepth3: depth = 3; break;
        case kCaptureDepth2: depth = 2; break;
        case kCaptureDepth1: depth = 1; break;
        case kCaptureLevelSlider:
            level_from_knob();
            c.sliderHeld = 1;
            break;
        default:
            break;
    }
    if (depth) {
        digitizer_settings(capture_level, depth);
        set_depth(depth);
        mark_depth_button();
        then_grab(c);
        return;
    }
    resume(c);
}

void perform(CaptureLoop& c) {
    switch (c.msgClass & 0xFFFF) {
        case kMsgGadgetUp:
            gadget_up(c);
            break;
        case kMsgGadgetDown:
            gadget_down(c);
            break;
        case kMsgMouseMove:
            if (c.sliderHeld) level_from_knob();
            resume(c);
            break;
        case kMsgMouseButton:
            if (c.code == kCodeLeftDown) {
                toggle_front(capturePanel);
                resume(c);
            } else if (c.code == kCodeLeftUp && c.sliderHeld) {
                c.sliderHeld = 0;
                then_grab(c);
            } else {
                resume(c);
            }
            break;
        case kMsgKey:
            if (!live_key(c.code)) toggle_front(capturePanel);
            resume(c);
            break;
        default:
            resume(c);
            break;
    }
}

void take_message(CaptureLoop& c) {
    // One input poll a pass, as in the player: what it left for the frame
    // screen is read from that mailbox as it stands.
    Message* m = msg_get(capturePanel);
    if (!m) m = frameScreen->pendingMessage;
    if (!m) return;
    c.msgClass = m->msgClass;
    c.code = m->code;
    if (m->gadget && (m->msgClass == kMsgGadgetUp || m->msgClass == kMsgGadgetDown)) {
        c.action = m->gadget->id;
        // Whatever the user does next is done on the live picture.
        end_last_take();
    }
    msg_reply(m);
}

void open_screen(CaptureLoop& c) {
    captureGrabPage = framePages[kGrabFramePage];
    captureGrabPage.depth = capture_depth;
    frameScreen->bitmap.planes[0] = page0()->planes[0];

    ptr_hide();
    gfx_clear_planes(page0()->planes[0], kPlaneBytes, 0, kFramePlanesMask);
    gfx_set_planes(page0()->planes[0], kPlaneBytes, 0, kMaskPlane);
    gfx_clear_planes(captureGrabPage.planes[0], kPlaneBytes, 0, 0x0F);
    ptr_show();

    frame_in_front = 0;
    win_to_front(frameScreen);
    win_to_front(capturePanel);
    win_mark_active(frameScreen);

    capture_position = sheet_position();
    capture_live_open();
    c.msgClass = c.previousClass = kMsgGadgetUp;
    c.action = c.previousAction = kCaptureModeToggle;
    // The first pass toggles the mode back, drawing its panel and picture.
    backgroundMode = backgroundMode ? 0 : 1;
}

}  // namespace

void run_capture() {
    CaptureLoop c{};
    open_screen(c);
    while (!c.ended) {
        perform(c);
        if (c.ended) break;
        if (captureLive.on && c.action == kCaptureIdle) live_pass(c);
        take_message(c);
    }
    captureLive.timeLapse = false;
    captureLive.lastTake = false;
    set_depth(3);
}

void main_enter_capture(Gadget* gadget) {
    // Refused for the whole run when the digitizer's back-end could not get
    // ready at start (the driver file was not to be had).
    if (gadget->flags & kGadgetDisabled) {
        show_error_alert(kAlertNoDriver);
        return;
    }
    int ready = digitizer_make_ready();
    if (ready != kDigitizerReady) {
        show_error_alert(uint16_t(ready));
        return;
    }
    ExposureSheet& s = exposureSheet;
    uint16_t top = s.top, row = s.row;
    run_capture();
    s.top = top;
    s.row = row;
    // The frame screen and the panel covered the main screen: all of it
    // comes back, with the list as it now stands.
    main_screen_draw();
    win_mark_active(mainWindow);
    list_redraw();
    digitizer_release();
}
