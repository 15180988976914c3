// Drawing the panel: its background and bevel frames for the layout, the
// colour indicators, the frame number and the selected gadgets.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "gfx/draw.h"
#include "movie/sheet.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/panel_layout.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

uint8_t drawnLayout = kLayoutNormal;

const BitMap* panel_surface() { return &editorPanel->bitmap; }

// Turns a size into the last column and row to fill: 18 wide from x 199 ends at 216.
void box(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t colour) {
    gfx_fill_rect(panel_surface(), x, y, int16_t(x + w - 1), int16_t(y + h - 1), colour);
}

// A raised frame: light along the top and left, dark along the bottom
// and right.
void bevel(int16_t x, int16_t y, int16_t w, int16_t h) {
    // The point lists are x, y pairs counted from the frame's corner. For a 20 x 20 frame the
    // light line runs (0,19), (0,0), (19,0) and the dark one (19,0), (19,19), (0,19). The light
    // border links to the dark one, so a single draw_border call draws both.
    const int16_t r = int16_t(w - 1), b = int16_t(h - 1);
    const int16_t light[] = {0, b, 0, 0, r, 0};
    const int16_t dark[] = {r, 0, r, b, 0, b};
    Border darkEdges{x, y, kBevelDark, 0, 0, 3, dark, nullptr};
    Border lightEdges{x, y, kBevelLight, 0, 0, 3, light, &darkEdges};
    draw_border(editorPanel, &lightEdges, 0, 0);
}

void outline(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t colour) {
    const int16_t r = int16_t(w - 1), b = int16_t(h - 1);
    // The fifth point repeats the first to close the rectangle.
    const int16_t points[] = {0, 0, r, 0, r, b, 0, b, 0, 0};
    Border edges{x, y, colour, 0, 0, 5, points, nullptr};
    draw_border(editorPanel, &edges, 0, 0);
}

void places(int16_t x0, int16_t y0, int count, int16_t step) {
    for (int k = 0; k < count; ++k) bevel(int16_t(x0 + step * k), y0, 20, 20);
}

// Each frame stands one pixel outside the gadget it surrounds: the frame at 12, 2 is 20 square for
// the 18 x 18 gadget at 13, 3. The positions are written out both here and in the gadget records,
// so moving a gadget means changing both.
void draw_groups(uint16_t g) {
    if (g & kGroupA) bevel(0, 0, 320, 44);
    if (g & kGroupB) bevel(2, 2, 10, 40);
    if (g & kGroupC) {
        places(12, 2, 4, 20);
        places(12, 22, 4, 20);
    }
    if (g & kGroupD) {
        places(94, 2, 3, 20);
        // The frame number's field; frame_number_draw fills the 32 x 9 pixels inside this frame.
        bevel(106, 26, 34, 11);
    }
    if (g & kGroupE) {
        bevel(156, 2, 20, 20);
        bevel(176, 2, 20, 20);
        bevel(156, 22, 20, 20);
    }
    if (g & kGroupF) bevel(176, 22, 20, 20);
    if (g & kGroupG) {
        bevel(198, 2, 20, 40);
        bevel(218, 2, 20, 20);
        bevel(238, 2, 20, 20);
    }
    if (g & kGroupH) {
        places(218, 2, 4, 20);
        places(218, 22, 4, 20);
    }
    if (g & kGroupI) bevel(298, 2, 20, 20);
    if (g & kGroupJ) bevel(298, 22, 20, 20);
    if (g & kGroupK) {
        // Each slider is named by its gun's letter, in that gun's colour
        // (colour 5 is red while the palette editor runs).
        static const struct {
            // The rows are 12 apart, and each slider gadget starts two rows below its outline, at
            // 7, 19 and 31.
            int16_t y;
            const char* letter;
            uint8_t colour;
        } sliders[] = {{5, "R", 5}, {17, "G", 6}, {29, "B", 7}};
        for (const auto& s : sliders) {
            bevel(94, s.y, 10, 11);
            bevel(186, s.y, 10, 11);
            outline(106, s.y, 78, 11, kSliderOutline);
            box(107, int16_t(s.y + 1), 76, 9, kSliderTrack);
            gfx_text(panel_surface(), 84, int16_t(s.y + 2), s.letter, s.colour);
        }
    }
    if (g & kGroupL) {
        places(72, 2, 2, 20);
        places(72, 22, 2, 20);
        outline(135, 16, 13, 13, kSliderOutline);
        outline(148, 3, 13, 13, kSliderOutline);
        outline(161, 16, 13, 13, kSliderOutline);
        outline(148, 29, 13, 13, kSliderOutline);
    }
    if (g & kGroupM) {
        bevel(130, 13, 20, 20);
        bevel(150, 13, 28, 20);
        bevel(178, 13, 20, 20);
    }
}

}  // namespace

// The fill wipes the whole panel, so the frames, indicators, number and gadgets have to follow it.
// The new chain is put into the window before the refresh, which draws the gadgets from it.
void panel_draw(uint8_t layout) {
    ptr_hide();
    box(0, 0, 320, 44, kPanelFill);
    uint16_t groups = panel_groups(layout);
    draw_groups(groups);
    editorPanel->gadgets = panel_chain(layout);
    drawnLayout = layout;
    // Group G, which frames the indicators, belongs to every layout's set except the library's.
    if (layout != kLayoutLibrary) colour_indicators_draw();
    // The number's field is part of group D, so it is left out wherever the frame-step gadgets
    // are.
    if (groups & kGroupD) frame_number_draw();
    win_refresh_gadgets(editorPanel);
    ptr_show();
}

void colour_indicators_draw() {
    ptr_hide();
    // The second pen's box goes first: the pen's smaller box covers its middle and leaves a rim of
    // 3 pixels at the sides and 5 at top and bottom.
    box(199, 3, 18, 38, uint8_t(editor.secondPen + 8));
    box(202, 8, 12, 28, uint8_t(editor.pen + 8));
    ptr_show();
}

void frame_number_draw() {
    const ExposureSheet& s = exposureSheet;
    // An entry at or past the sheet's count is shown as 0.
    uint16_t frame = editor.currentEntry < s.count ? s.entries[editor.currentEntry] : 0;
    char text[8];
    std::snprintf(text, sizeof text, "%d", int(frame));
    int16_t digits = int16_t(std::strlen(text));
    ptr_hide();
    box(107, 27, 32, 9, kBevelLight);
    // Numbers of up to three digits end at the same column: "7" starts at 112 + 2 x 8 = 128, "123"
    // at 112.
    gfx_text(panel_surface(), int16_t(112 + (3 - digits) * 8), 27, text, kBevelDark);
    ptr_show();
}

// Null is passed over, so callers can hand in panel_gadget's result unchecked.
void gadget_set_selected(Gadget* gadget, uint16_t selected) {
    if (!gadget) return;
    if (selected)
        gadget->flags = uint16_t(gadget->flags | kGadgetSelected);
    else
        gadget->flags = uint16_t(gadget->flags & ~kGadgetSelected);
    gad_refresh(gadget, editorPanel, nullptr, 1);
}

void tool_gadget_select(uint8_t tool) {
    // Works because a tool's number equals its gadget's id, 1 to 6; a tool outside that range
    // leaves all six unselected.
    for (uint16_t id = kGadEllipse; id <= kGadFreehand; ++id) gadget_set_selected(panel_gadget(id), id == tool);
}

void brush_gadget_select(uint8_t id) {
    for (uint16_t b = kGadBrush1; b <= kGadBrush4; ++b) gadget_set_selected(panel_gadget(b), 0);
    gadget_set_selected(panel_gadget(id), 1);
}
