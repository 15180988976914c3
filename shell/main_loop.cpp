/*
 * Runs the main screen by taking one window message at a time, copying it into the loop state and
 * dispatching it by class to a gadget action, a knob drag or the row editor. A handler that clears
 * fetch gets the same message dispatched again under the changed state. A press on the list rows
 * thus first sets editing, then returns to pick the row, which clears pickRow. The next gadget
 * message commits the row and, if accepted, comes round once more to do its own work. Selection
 * and page live in the shared exposure sheet as row and top.
 */
#include "shell/main_loop.h"

#include <cstring>

#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "paint/editor_buffers.h"
#include "shell/alerts.h"
#include "shell/exit.h"
#include "shell/list_display.h"
#include "shell/main_entries.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "ui/gadget.h"
#include "ui/window.h"

uint16_t movieInUse = 0;

namespace {

// Where the question is shown before clearing and before leaving.
constexpr int16_t kClearQuestionX = 155, kClearQuestionY = 62;
constexpr int16_t kExitQuestionX = 160, kExitQuestionY = 62;

ExposureSheet& sheet() { return exposureSheet; }

Gadget* speed_slider() { return main_gadget(kSpeedSliderId); }

void main_to_front() {
    win_to_front(mainWindow);
    win_mark_active(mainWindow);
}

// The last entry becomes the selected one, the page following it down.
void select_last_entry() {
    // The steps below compare for equality, so they rely on the selection not lying past the
    // append place.
    ExposureSheet& s = sheet();
    if (s.count == 0) return;
    // From the append place the last entry lies one up; stepping down
    // would never reach it.
    if (sheet_position() == s.count) {
        // With 3 entries, top 0 and row 3, row drops to 2. At row 0 the top equals the count,
        // which is not zero here, so it can be lowered.
        if (s.row > 0)
            --s.row;
        else
            --s.top;
        return;
    }
    while (sheet_position() != s.count - 1) {
        if (s.row < kListPageRows - 1)
            ++s.row;
        else
            ++s.top;
    }
}

void clear_movie() {
    ExposureSheet& s = sheet();
    // An empty list with no movie in use is cleared without asking; a loaded movie asks even when
    // its list is empty.
    if ((s.count != 0 || movieInUse) && !ask_yes_no(mainWindow, kClearQuestionX, kClearQuestionY)) return;
    list_area_clear();
    frames_free_all();
    s.moviePath[0] = '\0';
    // Zeroed before the scroll bar and number boxes are updated, because both show the sheet's
    // current state.
    s.top = s.row = s.count = 0;
    scrollbar_update();
    if (backgroundBuffer) std::memset(backgroundBuffer, 0, frameSize);
    if (lineScratch) std::memset(lineScratch, 0, frameSize);
    info_boxes_draw();
    movieInUse = 0;
}

void leave_if_confirmed() {
    if (ask_yes_no(mainWindow, kExitQuestionX, kExitQuestionY)) exit_program(exit_level);
}

}  // namespace

void main_loop_state_init(MainLoopState& s) {
    s = MainLoopState{};
    s.fetch = 1;
    s.pickRow = 1;
}

void main_gadget_action(Gadget* gadget, uint32_t msgClass, int16_t x, int16_t y, int16_t* editing) {
    ExposureSheet& s = sheet();
    switch (gadget->id) {
        case kPlayLoopedId:
        case kStepForwardId:
        case kStepBackId:
            main_enter_player(gadget, msgClass);
            main_to_front();
            break;
        case kPlayOnceId:
            main_enter_player(gadget, msgClass);
            win_mark_active(mainWindow);
            break;
        case kFastForwardId:
            select_last_entry();
            main_to_front();
            list_redraw();
            break;
        case kRewindId:
            if (s.count != 0) s.top = s.row = 0;
            main_to_front();
            list_redraw();
            break;
        case kSpeedUpId:
            speed_notch(1, speed_slider(), mainWindow);
            break;
        case kSpeedDownId:
            speed_notch(0, speed_slider(), mainWindow);
            break;
        // The arrows report their release as well; only the press scrolls.
        case kListUpId:
            if ((msgClass & 0xFFFF) != kMsgGadgetDown) break;
            if (s.top > 0) {
                // Row moves opposite to top so that the same entry stays selected: top 5, row 3
                // becomes top 4, row 4, still entry 8. The clamp deals with a row pushed off the
                // page.
                --s.top;
                sheet_clamp_row(int(s.row) + 1);
            }
            list_redraw();
            break;
        case kListDownId:
            if ((msgClass & 0xFFFF) != kMsgGadgetDown) break;
            // Top may rise until it equals the count, leaving just the append place on the page.
            // From row 0 the clamp is handed -1.
            if (s.count > s.top) {
                ++s.top;
                sheet_clamp_row(int(s.row) - 1);
            }
            list_redraw();
            break;
        case kPaintEditorId:
        case kLineTestId:
            main_enter_paint_editor(gadget->id, x, y);
            break;
        case kCaptureGadgetId:
            main_enter_capture(gadget);
            break;
        case kClearId:
            clear_movie();
            break;
        case kExitId:
            leave_if_confirmed();
            break;
        case kLoadSaveId:
            movie_load_save(gadget, msgClass);
            break;
        case kListRowsId:
            *editing = 1;
            break;
        default:  // the stop button, and the two knobs the loop follows itself
            break;
    }
}

void main_loop_fetch(MainLoopState& s) {
    Message* m = nullptr;
    while (!(m = msg_get(mainWindow))) {
    }
    s.msgClass = m->msgClass;
    s.code = m->code;
    s.gadget = m->gadget;
    s.x = m->mouseX;
    s.y = m->mouseY;
    // Comes last, since the message is given back here and its fields must be read before that.
    msg_reply(m);
}

void main_loop_dispatch(MainLoopState& s) {
    switch (s.msgClass & 0xFFFF) {
        case kMsgMouseButton:
            if (s.code == kCodeLeftUp) s.sliderDrag = s.listDrag = 0;
            break;
        case kMsgMouseMove:
            // A list that fits on one page has nothing to scroll, so dragging its knob is ignored.
            if (s.sliderDrag)
                speed_from_slider(speed_slider(), mainWindow);
            else if (s.listDrag && sheet().count > kListPageRows)
                list_scroll_from_knob();
            break;
        case kMsgGadgetDown:
            // Both knobs are tested before the editing state, so using them neither commits nor
            // ends a row edit.
            if (s.gadget->id == kListScrollBarId) {
                list_scroll_from_knob();
                s.listDrag = 1;
            } else if (s.gadget->id == kSpeedSliderId) {
                speed_from_slider(speed_slider(), mainWindow);
                s.sliderDrag = 1;
            } else if (!s.editing) {
                main_gadget_action(s.gadget, s.msgClass, s.x, s.y, &s.editing);
                // The same press is dispatched again, and its y then tells list_row_pick which row
                // was hit.
                if (s.editing) s.fetch = 0;
            } else if (s.pickRow) {
                list_row_pick(s);
            } else {
                // A refused commit leaves editing on and fetch at 1, so this click is dropped and
                // typing goes on.
                list_edit_end(s);
            }
            break;
        case kMsgGadgetUp:
            if (!s.editing) {
                main_gadget_action(s.gadget, s.msgClass, s.x, s.y, &s.editing);
                if (s.gadget->id == kClearId) {
                    s.editing = 0;
                    s.pickRow = 1;
                    s.fetch = 1;
                } else if (s.editing) {
                    s.fetch = 0;
                }
            } else if (s.pickRow) {
                list_row_pick(s);
            } else {
                list_edit_end(s);
            }
            break;
        case kMsgKey:
            if (s.editing)
                main_edit_key(s.gadget, s.code);
            else if (s.code == 'v' || s.code == 'V')
                show_message(kVersionText);
            break;
        default:
            break;
    }
}

void main_loop() {
    MainLoopState s;
    main_loop_state_init(s);
    while (true) {
        if (s.fetch) main_loop_fetch(s);
        // Set before dispatching, so that a handler's 0 survives until the next turn; setting it
        // afterwards would lose the repeat.
        s.fetch = 1;
        main_loop_dispatch(s);
    }
}
