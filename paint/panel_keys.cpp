// The function keys: frame stepping and new frames, the clip flips, the
// onion-skin colours and the replay.
#include "gfx/vmem.h"
#include "movie/frame_store.h"
#include "paint/clips.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/frames.h"
#include "paint/panel.h"
#include "paint/text.h"
#include "paint/zoom.h"
#include "ui/pointer.h"
#include "ui/window.h"

void function_key(uint16_t code) {
    // Background mode blocks the keys in colour work alone; in line test they still work with
    // backgroundMode set.
    if (editor.zoomActive || editor.libraryMode || (backgroundMode && !editor.lineTestMode)) return;
    ptr_hide();
    bool floating = editor.clipCarried && editor.tool == kToolFreehand;
    if (editor.tool == kToolText) {
        editor.brushWidth = editor.brushHeight = 1;
        text_cursor_erase();
    }
    if (floating) clip_remove_float();
    // As with the gadgets, this draw takes the locator off, and the one after the switch puts it
    // back at the same place.
    if (editor.zoomLocator) zoom_locator_draw(editor.locatorX, editor.locatorY);

    switch (code) {
        case kKeyF2:
            frame_step(-1);
            break;
        case kKeyF3:
            frame_new_action();
            break;
        case kKeyF4:
            frame_step(1);
            break;
        case kKeyF5:
            if (editor.clipCarried) clip_flip_horizontal();
            break;
        case kKeyF6:
            if (editor.clipCarried) clip_flip_vertical();
            break;
        case kKeyF7:
            if (editor.lineTestMode) onion_colour_toggle();
            break;
        case kKeyF10:
            win_to_front(editorPicture);
            editor.panelShown = 1;
            // leave_action ends the editor loop. Setting replayRequested beside it tells this exit
            // from the exit gadget's, where gadget_handler has cleared the flag.
            leave_action();
            replayRequested = 1;
            break;
        default:
            break;
    }

    if (editor.zoomLocator) {
        // Another frame may be on show: the magnifier must take its pixels from it.
        if (code == kKeyF2 || code == kKeyF3 || code == kKeyF4)
            vmem_copy_latched(editorPicture->bitmap.planes[0], editorPages[kClipPage].planes[0], planeSize);
        zoom_locator_draw(editor.locatorX, editor.locatorY);
    }
    // Tested afresh instead of using floating, since the key's action may have dropped the clip or
    // changed the tool.
    if (editor.clipCarried && editor.tool == kToolFreehand) clip_float(0);
    // F2 to F4 are the keys that can bring up another frame, the same ones that renew the clip
    // page above.
    text_tool_resume(code >= kKeyF2 && code <= kKeyF4);
    ptr_show();
}
