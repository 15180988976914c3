/*
 * Runs one requester session, from binding the state to the window until cancel, save or load ends
 * it. The message loop passes input to the gadget and key handlers, which change the state and
 * redraw, while knob moves are gathered and applied once per pass. On the way out the name is
 * trimmed and the list freed, so the caller is left with the fields and the result.
 */
#include "files/file_requester.h"

#include <cstring>

#include "files/drives.h"
#include "files/listing.h"
#include "files/paths.h"
#include "files/requester_dialog.h"
#include "files/requester_state.h"
#include "gfx/draw.h"
#include "shell/geometry.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/requester.h"
#include "ui/window.h"

namespace {

enum class Outcome { Cancelled, Confirmed };

void draw_fixed_parts(Window* w) {
    ptr_hide();
    draw_image(w, requester_picture(), int16_t(w->left + 102), int16_t(w->top + 114));
    gfx_fill_rect(&w->bitmap, int16_t(w->left + 127), int16_t(w->top + 40), int16_t(w->left + 138),
                  int16_t(w->top + 82), 3);
    ptr_show();
}

Outcome requester_loop(RequesterState* state, Window* window) {
    RequesterDialog& d = req_dialog();
    Requester* box = file_requester_box();
    d.top = int16_t(39 - layoutOffset);
    box->top = d.top;
    if (!req_open(box, window)) return Outcome::Cancelled;
    draw_fixed_parts(window);
    knob_from_scroll();
    // Reading the folder takes messages as well and stops early at one it must not handle; that
    // one is still pending when the loop below starts.
    enter_directory(state);

    while (true) {
        while (Message* m = msg_get(window)) {
            uint32_t msgClass = m->msgClass;
            uint16_t code = m->code;
            Gadget* gadget = m->gadget;
            int16_t x = m->mouseX, y = m->mouseY;
            // The reply gives the message up, so the fields used below are copied out first.
            msg_reply(m);
            switch (msgClass) {
                case kMsgMouseButton:
                    if (code == kCodeLeftUp) d.knobDrag = 0;
                    break;
                case kMsgMouseMove:
                    if (d.knobDrag) d.knobDragged = 1;
                    break;
                case kMsgGadgetDown:
                    if (gadget->id == kReqScrollBarId) d.knobDrag = 1;
                    requester_gadget(gadget, x, y);
                    break;
                case kMsgGadgetUp:
                    if (gadget->id == kReqCancelId) return Outcome::Cancelled;
                    if (gadget->id == kReqSaveId || gadget->id == kReqLoadId) {
                        requester_save_mode = gadget->id == kReqSaveId;
                        return Outcome::Confirmed;
                    }
                    requester_gadget(gadget, x, y);
                    break;
                case kMsgKey:
                    requester_key(code);
                    break;
                default: break;
            }
        }
        // A burst of moves only sets the flag, so it costs at most one scroll and redraw here, and
        // none when the knob still stands for the same first line.
        if (d.knobDragged && state->count > kListLines && scroll_from_knob()) list_lines_prepare(1);
        d.knobDragged = 0;
    }
}

}  // namespace

int file_requester_run(RequesterState* state, Window* window) {
    if (!state || !window) return 0;
    requester_bind(state, window);
    if (!(state->flags & kListingComplete)) {
        detect_drives(state);
        std::memcpy(state->drive, drive_text(), 3);
    }
    list_lines_prepare(0);
    knob_size();
    Outcome outcome = requester_loop(state, window);

    req_close(file_requester_box(), window);
    requester_bind(state, nullptr);
    char* kept = trim_text(state->name, " ");
    // kept may point past leading blanks within the same field; source and target then overlap,
    // which memcpy does not allow.
    std::memmove(state->name, kept, std::strlen(kept) + 1);
    entry_list_free(state);
    state->count = 0;
    state->first = 0;
    state->selected = -1;
    state->flags = uint16_t(state->flags & ~kListingComplete);
    return outcome == Outcome::Confirmed && state->name[0] ? 1 : 0;
}
