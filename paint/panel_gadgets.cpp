// The gadget handler: what each panel gadget does, with the text cursor,
// the floating clip and the zoom locator put away around the action.
#include "gfx/vmem.h"
#include "movie/frame_store.h"
#include "paint/clips.h"
#include "paint/editor.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/frames.h"
#include "paint/panel.h"
#include "paint/text.h"
#include "paint/tools.h"
#include "paint/zoom.h"
#include "shell/geometry.h"
#include "ui/gadget.h"
#include "ui/window.h"

namespace {

// The handler asks this before the action, to take the clip off the picture, and again after it,
// because the action may have changed the tool or dropped the clip.
bool clip_floats() { return editor.clipCarried && (editor.tool == kToolFreehand || editor.tool == kToolLibrary); }

// The rectangle and ellipse gadgets: a press towards the top-left corner
// gives outlines, towards the bottom-right filled shapes.
void shape_tool(uint8_t tool, int16_t left, int16_t x, int16_t y) {
    // Both gadgets have their top at 23, and the sum of the offsets splits the 18 x 18 face along
    // its diagonal. On the ellipse (left 33), a press at 35, 27 gives 2 + 4 = 6, an outline; one
    // at 45, 35 gives 24, a filled shape.
    uint16_t filled = (x - left) + (y - 23) < 18 ? 0 : 1;
    if (tool == kToolRectangle)
        rectangleFilled = filled;
    else
        ellipseFilled = filled;
    // The faces are changed before tool_gadget_select, whose refresh of the tool gadgets then
    // shows them.
    shape_gadget_pictures();
    editor.tool = tool;
    tool_gadget_select(tool);
}

void brush_chosen(uint16_t id) {
    editor_set_brush(uint8_t(id));
    brush_gadget_select(uint8_t(id));
    if (editor.tool == kToolText) {
        // Text keeps its 1 x 1 brush; the new size waits for its end.
        text_save_brush(editor.brushWidth, editor.brushHeight);
        editor.brushWidth = editor.brushHeight = 1;
    }
}

void colour_chosen(int16_t x, int16_t y) {
    // The places are 20 pixels square, four to a row, from 218, 2. A press at 265, 30 gives column
    // 2 and row 1, so colour 6.
    uint16_t colour = uint16_t((x - 218) / 20 + ((y - 2) / 20) * 4);
    if (editor.tool == kToolText) text_cursor_erase();
    // Line test has just colours 0 and 1; a higher one leaves the pen as it was, but the text
    // cursor is still redrawn below.
    if (!(editor.lineTestMode && colour >= 2)) {
        editor.pen = colour;
        colour_indicators_draw();
        editor_set_window_pen(editor.pen);
    }
    if (editor.tool == kToolText) text_cursor_draw();
}

void clear_action() {
    // The undo copy has to be taken while the picture is still there, before picture_clear.
    undo_save();
    picture_clear();
    clean_save();
    // The zoom takes its pixels from the clip page, so the cleared picture is copied there too.
    if (editor.zoomActive)
        vmem_copy_latched(editorPicture->bitmap.planes[0], editorPages[kClipPage].planes[0], planeSize);
    win_mark_active(editorPicture);
}

// The normal and the zoom panel share one undo id, so the choice between the two kinds of undo is
// made here.
void undo_action() {
    if (editor.zoomActive)
        zoom_undo();
    else
        undo_swap();
}

void act(uint16_t id, int16_t x, int16_t y) {
    switch (id) {
        case kGadEllipse:
            shape_tool(kToolEllipse, 33, x, y);
            break;
        case kGadRectangle:
            shape_tool(kToolRectangle, 13, x, y);
            break;
        case kGadText:
            text_tool_select();
            tool_gadget_select(editor.tool);
            break;
        case kGadFill:
        case kGadLine:
        case kGadFreehand:
            // These gadget ids serve directly as tool numbers.
            editor.tool = uint8_t(id);
            tool_gadget_select(editor.tool);
            break;
        case kGadCut:
        case kGadLibraryCut:
            clip_arm(id);
            break;
        case kGadZoom:
            zoom_locator_toggle();
            break;
        case kGadExit:
            leave_action();
            break;
        case kGadPalette:
            // The palette editor runs its own message loop and comes back on Done. Its panel must
            // be up by then, as its sliders and steps are in that layout's chain alone.
            panel_draw(kLayoutPaletteEditor);
            palette_editor();
            panel_draw(kLayoutNormal);
            break;
        case kGadClear:
            clear_action();
            break;
        case kGadLineTest:
            line_test_switch();
            break;
        case kGadNewFrame:
            frame_new_action();
            break;
        case kGadPreviousFrame:
            frame_step(-1);
            break;
        case kGadNextFrame:
            frame_step(1);
            break;
        case kGadBackground:
            background_switch();
            break;
        case kGadUndo:
            undo_action();
            break;
        case kGadZoomLeave:
            zoom_exit();
            break;
        case kGadLibrary:
            library_enter();
            break;
        case kGadLibraryBack:
            library_leave();
            break;
        case kGadLibraryLoad:
            library_load();
            break;
        default:
            // The range tests need the zoom, brush and colour ids to stay consecutive.
            if (id >= kGadZoomLeft && id <= kGadZoomOut)
                zoom_gadget(id);
            else if (id >= kGadBrush1 && id <= kGadBrush4)
                brush_chosen(id);
            else if (id >= kGadColour0 && id <= kGadColour7)
                colour_chosen(x, y);
            break;
    }
}

bool redraws_locator(uint16_t id) {
    return id == kGadPalette || (id >= kGadBrush1 && id <= kGadBrush4) || (id >= kGadColour0 && id <= kGadColour7);
}

// The range from kGadNewFrame to kGadBackground, 23 to 27, takes in the frame steps and undo as
// well.
bool changes_picture(uint16_t id) {
    return id == kGadClear || id == kGadLineTest || (id >= kGadNewFrame && id <= kGadBackground);
}

}  // namespace

void leave_action() {
    // The floating clip comes off first, so that it is not stored as part of the picture.
    if (editor.clipCarried && editor.tool == kToolFreehand) clip_remove_float();
    // In line test the frame is stored even with backgroundMode set, since the flag then chooses
    // the onion skin.
    if (backgroundMode && !editor.lineTestMode)
        background_store();
    else
        frame_store(editor.currentEntry);
    editor.exitRequested = 1;
}

void gadget_handler(uint32_t msgClass, Gadget* gadget, uint8_t layout) {
    (void)msgClass;
    // Cleared before the checks below, so even a message that is then ignored cancels a replay.
    replayRequested = 0;
    if (!gadget) return;
    if (layout != kLayoutNormal && layout != kLayoutZoom) return;
    uint16_t id = gadget->id;
    // While the library tool is in use, just its own three gadgets are answered.
    if (editor.tool == kToolLibrary && id != kGadLibraryBack && id != kGadLibraryLoad && id != kGadLibraryCut) return;

    if (editor.tool == kToolText) {
        text_restore_brush();
        text_cursor_erase();
        // A colour gadget redraws the cursor, still with the pixel brush.
        if (id >= kGadColour0 && id <= kGadColour7) text_tool_resume(0);
    }
    if (clip_floats()) {
        // Another gadget than cut disarms an armed cut. The cut gadgets are excepted so that
        // clip_arm still finds clipToolArmed as it was.
        clip_remove_float();
    } else if (editor.clipToolArmed && id != kGadCut && id != kGadLibraryCut && editor.tool != kToolLibrary) {
        editor.clipToolArmed = 0;
        editor.clipCarried = 0;
        gadget_set_selected(panel_gadget(kGadCut), 0);
    } else if (editor.clipToolArmed && editor.tool == kToolLibraryCut && id != kGadLibraryCut) {
        editor.clipToolArmed = 0;
        gadget_set_selected(panel_gadget(kGadLibraryCut), 0);
    }
    bool locator = editor.zoomLocator != 0;
    // Drawing the locator again at its unchanged place takes it off the picture before the action;
    // a matching draw afterwards brings it back.
    if (locator) zoom_locator_draw(editor.locatorX, editor.locatorY);

    act(id, editor.mouseX, editor.mouseY);

    // The action may have put the locator away itself, and the zoom gadget has already toggled it.
    if (locator && editor.zoomLocator && id != kGadZoom) {
        if (redraws_locator(id)) {
            zoom_locator_draw(editor.locatorX, editor.locatorY);
        } else if (changes_picture(id)) {
            // The copy comes before the locator is drawn: the magnifier gets the new picture, and
            // the locator does not end up in the copy.
            vmem_copy_latched(editorPicture->bitmap.planes[0], editorPages[kClipPage].planes[0], planeSize);
            zoom_locator_draw(editor.locatorX, editor.locatorY);
        } else {
            zoom_locator_put_away(true);
        }
    }
    text_tool_resume(changes_picture(id) || id == kGadZoomLeave || id == kGadLibraryBack);
    // The press came in panel rows, which act needed; from here on mouseY is in screen rows again,
    // so this must not move above act.
    if (!editor.pointerOverPicture) editor.mouseY = int16_t(editor.mouseY + int16_t(screenHeight) - kEditorPanelHeight);
    if (clip_floats()) clip_float(0);
}
