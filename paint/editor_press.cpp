// What a press in the picture does with each tool, in the left button's
// colour or the right button's, and the panel toggled by F1.
#include "paint/clips.h"
#include "paint/editor.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/fill.h"
#include "paint/text.h"
#include "paint/tools.h"
#include "paint/zoom.h"
#include "shell/alerts.h"
#include "shell/geometry.h"
#include "shell/pointer_images.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

// The tools that draw, with the undo save before and the clean save after.
void draw_with(uint8_t tool, int16_t x, int16_t y) {
    undo_save();
    switch (tool) {
        case kToolEllipse:
        case kToolRectangle:
        case kToolLine:
            rubber_band(tool, x, y);
            break;
        case kToolFill:
            fill_action(x, y);
            break;
        default:
            // Both callers check draws() first, so only freehand gets here. A carried clip comes
            // before zoom: it is stamped even while zoomed.
            if (editor.clipCarried)
                clip_stamp();
            else if (editor.zoomActive)
                zoom_paint(x, y);
            else
                freehand(x, y);
            break;
    }
    clean_save();
}

bool draws(uint8_t tool) {
    return tool == kToolEllipse || tool == kToolRectangle || tool == kToolFill || tool == kToolLine ||
           tool == kToolFreehand;
}

}  // namespace

void left_press(int16_t x, int16_t y) {
    editor_set_window_pen(editor.pen);
    uint8_t tool = editor.tool;
    if (draws(tool))
        draw_with(tool, x, y);
    else if (tool == kToolText)
        text_place(x, y);
    else if (tool == kToolCut || tool == kToolLibraryCut)
        clip_cut(x, y);
    else if (tool == kToolZoomLocator)
        zoom_start();
    // Whatever pen the action left in the window, later drawing starts from the current one.
    editor_set_window_pen(editor.pen);
}

void right_press(int16_t x, int16_t y) {
    uint8_t tool = editor.tool;
    // Placing text, cutting and starting the zoom belong to the left button, and so does stamping
    // a carried clip.
    if (!draws(tool) || (tool == kToolFreehand && editor.clipCarried)) return;
    // draw_with is not told which button was pressed; the window's pen carries the difference, so
    // it must be set before the call and put back after.
    editor_set_window_pen(editor.secondPen);
    draw_with(tool, x, y);
    editor_set_window_pen(editor.pen);
}

void pointer_over_picture_update() {
    // panelShown is 1 with the panel hidden and 2 with it shown. On a 200-row screen with the
    // 44-row panel shown, mouseY 155 is still picture and 156 is panel.
    editor.pointerOverPicture =
        editor.panelShown == 1 || editor.mouseY < int16_t(screenHeight) - kEditorPanelHeight ? 1 : 0;
}

void panel_toggle() {
    if (editor.zoomActive) return;
    if (editor.panelShown == 1) {
        win_to_front(editorPanel);
        editor.panelShown = 2;
    } else {
        win_to_front(editorPicture);
        editor.panelShown = 1;
    }
    // The pointer has not moved, but what lies under it may have changed.
    pointer_over_picture_update();
    if (editor.tool == kToolText) text_cursor_draw();
}

void editor_alert(uint16_t number) {
    ptr_set_image(&kArrowImage, 0, 0);
    show_error_alert_editor(number);
    ptr_set_image(&kCrossHairImage, 6, 6);
    // Only for a hidden panel: raising the picture would cover a shown one while panelShown still
    // said 2.
    if (editor.panelShown == 1) win_to_front(editorPicture);
    win_mark_active(editorPicture);
}
