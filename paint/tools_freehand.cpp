// Freehand: every mouse move draws one brush line from the last point.
#include "paint/editor.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/tools.h"
#include "ui/window.h"

void freehand(int16_t x, int16_t y) {
    win_set_text_pos(editorPicture, x, y);
    brush_line(x, y, x, y);
    while (true) {
        picture_wait();
        if (editor.messageClass == kMsgMouseMove) {
            // The text position carries the last point from one move to the next: after a move to
            // (14, 12) brush_line leaves it there, and the next piece starts at (14, 12). Fast
            // moves therefore leave no gaps.
            brush_line(editorPicture->textX, editorPicture->textY, editor.mouseX, editor.mouseY);
        } else if (editor.messageClass == kMsgMouseButton &&
                   (editor.messageCode == kCodeLeftUp || editor.messageCode == kCodeRightUp)) {
            return;
        } else if (editor.messageClass == kMsgKey && editor.messageCode == kKeyF1) {
            // Toggling the panel does not end the stroke.
            panel_toggle();
        }
    }
}
