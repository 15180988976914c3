// The right button on the shown panel: the second colour, the clip library
// behind the cut gadget, and a background loaded over the background gadget.
#include "paint/clips.h"
#include "paint/editor_buffers.h"
#include "paint/editor_state.h"
#include "paint/panel.h"

// The places lie at fixed screen positions, the panel filling rows 156-199.
void panel_right_press(int16_t x, int16_t y) {
    if (editor.libraryMode) return;
    if (x > 219 && x < 299 && y > 158 && y < 197) {
        uint16_t colour = uint16_t((x - 219) / 20 + ((y - 158) / 20) * 4);
        if (editor.lineTestMode && colour >= 2) return;
        editor.secondPen = colour;
        colour_indicators_draw();
    } else if (x > 73 && x < 91 && y > 158 && y < 176) {
        if (!editor.zoomActive) gadget_handler(0x40, panel_gadget(kGadLibrary), editor.panelLayout);
    } else if (x > 177 && x < 195 && y > 158 && y < 176) {
        if (backgroundMode && !editor.lineTestMode && !editor.zoomActive) paint_background_load();
    }
}
