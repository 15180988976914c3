// The editor's message loop: one message at a time from the picture window
// or the panel, given back before it is acted on, then dispatched by where
// it came from and its class.
#include "paint/clips.h"
#include "paint/editor.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/text.h"
#include "paint/tools.h"
#include "paint/zoom.h"
#include "shell/geometry.h"
#include "ui/window.h"

namespace {

// The text cursor's keys besides the characters.
constexpr uint16_t kKeyUp = 328, kKeyLeft = 331, kKeyRight = 333, kKeyDown = 336;

bool text_tool() { return editor.tool == kToolText; }
bool clip_floats() { return editor.clipCarried && (editor.tool == kToolFreehand || editor.tool == kToolLibrary); }
int16_t panel_top() { return int16_t(int16_t(screenHeight) - kEditorPanelHeight); }

// The brush preview follows the pointer except where it would be in the
// way: a carried clip, text, the library, the shown panel, the locator.
bool preview_wanted() {
    uint8_t t = editor.tool;
    if (editor.clipCarried && t == kToolFreehand) return false;
    if (t == kToolText || t == kToolLibrary || t == kToolLibraryCut) return false;
    if (editor.panelShown == 2 && editor.mouseY >= panel_top()) return false;
    return !editor.zoomLocator;
}

void preview_at_pointer() {
    if (preview_wanted()) brush_cursor_update(editor.mouseX, editor.mouseY, 1, 1);
}

void copy_in_hand(const Message* m) {
    editor.messageClass = m->msgClass;
    editor.messageCode = m->code;
    editor.mouseX = m->mouseX;
    editor.mouseY = m->mouseY;
}

void wait_for_message() {
    while (true) {
        if ((editor.message = msg_get(editorPicture))) {
            editor.phase = kPhasePicture;
            return;
        }
        if ((editor.message = msg_get(editorPanel))) {
            editor.phase = kPhasePanel;
            return;
        }
    }
}

// In zoom mode the picture's mouse moves are drained first; with none
// waiting the preview is drawn at the pointer. True when another message
// of the picture came and is in hand.
bool drain_zoom_moves() {
    editor.phase = kPhaseZoomDrain;
    while (true) {
        Message* m = msg_get(editorPicture);
        if (!m) {
            brush_cursor_update(editor.mouseX, editor.mouseY, 1, 1);
            editor.phase = kPhaseIdle;
            return false;
        }
        copy_in_hand(m);
        if (m->msgClass != kMsgMouseMove) {
            editor.message = m;
            editor.phase = kPhasePicture;
            return true;
        }
        msg_reply(m);
    }
}

void next_message() {
    switch (editor.phase) {
        case kPhasePanelPending:
            editor.phase = kPhasePanel;
            editor.message = editorPanel->pendingMessage;
            return;
        case kPhasePicturePending:
        case kPhaseMovesMerged:
            editor.phase = kPhasePicture;
            editor.message = editorPicture->pendingMessage;
            return;
        case kPhaseQueuesEmpty:
            editor.phase = kPhasePicture;
            editor.message = nullptr;
            return;
        default:
            break;
    }
    if (editor.zoomActive && drain_zoom_moves()) return;
    wait_for_message();
}

// Mouse moves are merged: the ones waiting are taken and given back until
// another message comes, which stays for the next turn.
void merge_moves() {
    while (true) {
        Message* m = msg_get(editorPicture);
        uint8_t from = kPhaseMovesMerged;
        if (!m) {
            m = msg_get(editorPanel);
            from = kPhasePanelPending;
        }
        if (!m) {
            editor.phase = kPhaseIdle;
            return;
        }
        if (m->msgClass != kMsgMouseMove) {
            editor.phase = from;
            return;
        }
        editor.mouseX = m->mouseX;
        editor.mouseY = m->mouseY;
        msg_reply(m);
    }
}

void picture_move() {
    if (clip_floats())
        clip_float(1);
    else if (editor.zoomLocator)
        zoom_locator_move();
    else {
        merge_moves();
        pointer_over_picture_update();
        preview_at_pointer();
    }
}

void draw_typed(int16_t count) {
    text_cursor_erase();
    editor_set_window_pen(editor.pen);
    win_type_text(editorPicture, text_line() + count - 1, 1);
    text_cursor_draw();
}

void key(uint16_t code, bool fromPicture, int16_t typed) {
    // F8 and F9 do nothing; every other key of the picture may be text.
    if (code == kKeyF1) {
        panel_toggle();
    } else if ((code >= kKeyF2 && code <= kKeyF7) || code == kKeyF10) {
        function_key(code);
    } else if (fromPicture && text_tool() && typed >= 0 && code < kCodeExtendedKey) {
        draw_typed(typed);
        preview_at_pointer();
    }
}

void picture_message(int16_t typed) {
    brush_cursor_update(editor.mouseX, editor.mouseY, 0, 0);
    int16_t panelTop = panel_top();
    switch (editor.messageClass) {
        case kMsgMouseButton:
            if (editor.messageCode == kCodeLeftDown) {
                // The panel's top row still reaches the picture window; the
                // panel covers it, so nothing is drawn there.
                if (editor.panelShown == 2 && editor.mouseY >= panelTop) break;
                editor.paletteUndoPending = 0;
                left_press(editor.mouseX, editor.mouseY);
                preview_at_pointer();
            } else if (editor.messageCode == kCodeRightDown) {
                if (editor.panelShown == 1 || editor.mouseY < panelTop) {
                    right_press(editor.mouseX, editor.mouseY);
                    preview_at_pointer();
                } else {
                    // Over the shown panel the press belongs to the panel.
                    panel_right_press(editor.mouseX, editor.mouseY);
                }
            }
            break;
        case kMsgMouseMove:
            picture_move();
            break;
        case kMsgKey:
            key(editor.messageCode, true, typed);
            break;
        default:
            break;
    }
}

void panel_message() {
    switch (editor.messageClass) {
        case kMsgGadgetDown:
        case kMsgGadgetUp:
            if (editor.message) gadget_handler(editor.messageClass, editor.message->gadget, editor.panelLayout);
            win_mark_active(editorPicture);
            break;
        case kMsgMouseButton:
            if (editor.messageCode == kCodeRightDown && editor.panelShown == 2) {
                // The panel made active by a press hears its own rows.
                int16_t y = editor.mouseY;
                if (y < kEditorPanelHeight) y = int16_t(y + panel_top());
                panel_right_press(editor.mouseX, y);
            }
            break;
        case kMsgMouseMove:
            if (clip_floats())
                clip_float(1);
            else if (editor.zoomLocator)
                zoom_locator_move();
            else if (brushPreview.drawn)
                // Gone onto the panel: the preview does not stay behind at
                // the picture's edge.
                brush_cursor_update(editor.mouseX, editor.mouseY, 0, 0);
            break;
        case kMsgKey:
            key(editor.messageCode, false, -1);
            break;
        default:
            break;
    }
}

// While the text tool waits to be placed its cursor follows the pointer;
// the moves that piled up are merged into the last.
void text_cursor_to_pointer() {
    while (Message* more = msg_get(editorPicture)) {
        if (more->msgClass != kMsgMouseMove) {
            editor.phase = kPhaseMovesMerged;
            break;
        }
        editor.mouseX = more->mouseX;
        editor.mouseY = more->mouseY;
        msg_reply(more);
    }
    text_cursor_erase();
    text_cursor_follow(editor.mouseX, editor.mouseY);
}

}  // namespace

// Extended keys (256 and above: Home, End, Delete, the function keys) are
// never text; of them only the cursor keys reach the text tool, to move
// its cursor.
bool key_goes_to_text(uint16_t code) {
    return code < kCodeExtendedKey || code == kKeyUp || code == kKeyDown || code == kKeyLeft || code == kKeyRight;
}

void editor_loop() {
    while (!editor.exitRequested) {
        next_message();
        Message* m = editor.message;
        if (m)
            copy_in_hand(m);
        else
            editor.messageClass = editor.messageCode = 0;
        if (editor.messageClass == kMsgMouseMove) pointer_over_picture_update();

        bool fromPicture = editor.phase == kPhasePicture;
        int16_t typed = -1;
        if (m && fromPicture && editor.messageClass == kMsgKey && text_tool() && text_placed() &&
            key_goes_to_text(editor.messageCode))
            typed = text_key(m);
        bool follow = m && fromPicture && editor.messageClass == kMsgMouseMove && text_tool() && !text_placed();
        if (m) msg_reply(m);
        if (follow) {
            text_cursor_to_pointer();
            continue;
        }

        if (editor.panelLayout != kLayoutNormal && editor.panelLayout != kLayoutZoom) continue;
        if (fromPicture)
            picture_message(typed);
        else
            panel_message();
    }
}
