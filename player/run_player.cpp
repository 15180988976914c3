// The player's loop. There is no timer: each pass performs the current
// action once and polls for a message; with none waiting the action runs
// again, so a moving action is paced by the retrace waits of each frame it
// shows, and the speed counts exposures per pass.
#include "gfx/display.h"
#include "gfx/planes.h"
#include "movie/frame_store.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "movie/working_palette.h"
#include "paint/editor_windows.h"
#include "player/player.h"
#include "player/player_controls.h"
#include "shell/frame_screen.h"
#include "shell/list_display.h"
#include "shell/main_entries.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "shell/panels.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr double kSingleStep = 1.0;
constexpr double kWindStep = 4.0;

struct PlayerLoop {
    uint16_t action, previousAction;
    uint32_t msgClass, previousClass;
    uint16_t code;
    int16_t fresh;
    int16_t sliderHeld;
    int16_t first, last;
    bool ended;
};

int16_t position() { return int16_t(play_position); }

bool pointer_on_frame_screen() { return win_layer().pointerAbovePanel != 0; }

void advance(double by) { play_position = float(double(play_position) + by); }

// Forward past the last exposure or back before the first.
bool past_last(const PlayerLoop& p) { return position() > p.last; }
bool before_first(const PlayerLoop& p) { return position() < p.first; }

void go_idle(PlayerLoop& p) { p.action = kIdle; }

// After every moving action the frame at the position goes up.
void show_moved(bool counters) {
    if (counters) draw_player_counters();
    show_exposure(1, position());
    playing = 1;
}

void step(PlayerLoop& p, double by) {
    if (!p.fresh) {
        show_moved(false);
        return;
    }
    advance(by);
    if (by > 0 && past_last(p)) play_position = p.first;
    if (by < 0 && before_first(p)) play_position = p.last;
    p.fresh = 0;
    go_idle(p);
    show_moved(true);
}

void wind(PlayerLoop& p, double by) {
    advance(by);
    if (by > 0 ? past_last(p) : before_first(p)) {
        play_position = by > 0 ? p.last : p.first;
        at_end = 1;
        go_idle(p);
    }
    show_moved(true);
}

void play_once(PlayerLoop& p) {
    bool stopped = false;
    if (at_end) {
        at_end = 0;
        play_position = p.first;
    } else {
        play_position = play_position + speed;
        if (past_last(p)) {
            play_position = p.last;
            at_end = 1;
            go_idle(p);
            stopped = true;
        }
    }
    show_moved(stopped);
}

void idle() {
    playing = 0;
    if (pointer_on_frame_screen()) ptr_show();
}

void gadget_up(PlayerLoop& p) {
    switch (p.action) {
        case kPlayLooped:
            play_position = play_position + speed;
            if (past_last(p)) play_position = p.first;
            show_moved(false);
            break;
        case kStepForward:
            step(p, kSingleStep);
            break;
        case kStepBack:
            step(p, -kSingleStep);
            break;
        case kFastForward:
            wind(p, kWindStep);
            break;
        case kRewind:
            wind(p, -kWindStep);
            break;
        case kPlayOnceMain:
        case kPlayOnce:
            play_once(p);
            break;
        case kStop:
            go_idle(p);
            idle();
            draw_player_counters();
            break;
        // The speed and the face change under a running action.
        case kFaster:
        case kSlower:
            speed_notch(p.action == kFaster, player_gadget(kPlayerSlider), playerPanel);
            p.action = p.previousAction;
            break;
        case kFaceToggle:
            panel_face = panel_face ? 0 : 1;
            set_player_face(panel_face);
            p.action = p.previousAction;
            break;
        case kPlayerExit:
            playing = 0;
            p.ended = true;
            break;
        case kIdle:
            idle();
            break;
        default:
            break;
    }
    p.previousAction = p.action;
    p.previousClass = kMsgGadgetUp;
}

// Messages that do not choose an action leave the one in force running.
void resume(PlayerLoop& p) {
    p.action = p.previousAction;
    p.msgClass = p.previousClass;
}

void perform(PlayerLoop& p) {
    switch (p.msgClass & 0xFFFF) {
        case kMsgGadgetUp:
            gadget_up(p);
            break;
        case kMsgGadgetDown:
            // A button acts on its release; only the slider acts on the press.
            if (p.action == kPlayerSlider) {
                speed_from_slider(player_gadget(kPlayerSlider), playerPanel);
                p.sliderHeld = 1;
            }
            resume(p);
            break;
        case kMsgMouseMove:
            if (p.sliderHeld) speed_from_slider(player_gadget(kPlayerSlider), playerPanel);
            resume(p);
            break;
        case kMsgMouseButton:
            if (p.code == kCodeLeftDown)
                toggle_front(playerPanel);
            else if (p.code == kCodeLeftUp)
                p.sliderHeld = 0;
            resume(p);
            p.fresh = 0;
            break;
        case kMsgKey:
            toggle_front(playerPanel);
            resume(p);
            p.fresh = 0;
            break;
        default:
            break;
    }
}

void take_message(PlayerLoop& p) {
    // One input poll a pass: what it left for the frame screen is read from
    // its mailbox as it stands, so a second poll cannot replace a message
    // the panel has not yet been asked for.
    Message* m = msg_get(playerPanel);
    if (!m) m = frameScreen->pendingMessage;
    if (!m) return;
    p.msgClass = m->msgClass;
    if (m->msgClass != kMsgMouseMove) {
        p.code = m->code;
        // Only gadget messages name a gadget; the others are sent back to
        // the action in force when they are handled.
        if (m->gadget) p.action = m->gadget->id;
        p.fresh = 1;
    }
    msg_reply(m);
}

void start(PlayerLoop& p, Gadget* gadget, uint32_t msgClass) {
    ptr_hide();
    gfx_clear_planes(framePages[display_page].planes[0], kPlaneBytes, 0, 0x0F);
    gfx_set_palette(workingPalette, 16);
    win_to_front(frameScreen);
    win_mark_active(frameScreen);

    play_position = float(sheet_position());

    draw_player_counters();
    set_player_face(panel_face);
    win_to_front(playerPanel);
    ptr_show();

    p.action = p.previousAction = gadget->id;
    p.msgClass = p.previousClass = msgClass;
    p.fresh = 1;
    bool moves = p.action == kPlayLooped || p.action == kStepForward || p.action == kPlayOnceMain ||
                 p.action == kStepBack || p.action == kPlayOnce;
    // Over the frames the pointer stays out of the picture until the player
    // falls idle.
    if ((msgClass & 0xFFFF) == kMsgGadgetUp && moves && pointer_on_frame_screen()) ptr_hide();
}

void leave() {
    display_page = 0;
    speed_to_main_knob();
    frameScreen->bitmap.planes[0] = framePages[0].planes[0];

    sheet_show_position(uint16_t(position()));

    // The editor asked for this replay and opens again over it.
    if (replayRequested) return;
    prop_modify(main_gadget(kSpeedSliderId), mainWindow, nullptr, kPropHoriz | kPropNoBorder, mainKnob, 0, 0, 0, 1);
    main_panel_draw();
    // The panel drawing covers the list column: the list goes back over it.
    list_redraw();
    gfx_set_palette(kMainPalette, 16);
    win_to_front(mainWindow);
    gad_refresh(mainWindow->gadgets, mainWindow, nullptr, -1);
}

}  // namespace

void run_player(Gadget* gadget, uint32_t msgClass) {
    speed_from_main_knob();
    frame_in_front = 0;
    const ExposureSheet& s = exposureSheet;
    if (s.count == 0) return;

    PlayerLoop p{};
    p.first = 0;
    p.last = int16_t(s.count - 1);
    start(p, gadget, msgClass);
    while (!p.ended) {
        perform(p);
        if (p.ended) break;
        take_message(p);
    }
    leave();
}

void toggle_front(Window* panel_window) {
    if (frame_in_front) {
        win_to_front(panel_window);
        frame_in_front = 0;
    } else {
        win_to_front(frameScreen);
        frame_in_front = 1;
    }
}

void main_enter_player(Gadget* gadget, uint32_t msgClass) { run_player(gadget, msgClass); }
