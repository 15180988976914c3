// The palette editor: three sliders and their steps set the red, green and
// blue of one picture colour at a time, shown at once; reset brings back
// all eight as they were, done keeps them.
#include <cstring>

#include "gfx/draw.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/tools.h"
#include "pc/pc.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr uint16_t kPotStep = 1024;  // one step of a 6-bit gun
constexpr uint8_t kMarkEntry = 5;    // lent to the sliders' mark while the editor runs
constexpr PaletteEntry kMarkColour{0, 0, 56, 0};

Gadget* slider(uint16_t id) { return panel_gadget(id); }
// Gives a reference into the slider's own state, so an assignment moves the knob's stored
// position; the id must be a slider's, as nothing is checked for null.
uint16_t& pot(uint16_t id) { return slider(id)->special->horizPot; }

void redraw(uint16_t id) { gad_refresh(slider(id), editorPanel, nullptr, 1); }

void show_colour(uint16_t e) {
    ptr_hide();
    gfx_fill_rect(&editorPanel->bitmap, 199, 3, 216, 40, uint8_t(e + 8));
    ptr_show();
    // Picture colours sit in palette entries 8 to 15: colour 2 is read from entry 10 and drawn as
    // display colour 10.
    const PaletteEntry& c = editorPalette[8 + e];
    pot(kGadRedSlider) = uint16_t(c.red * kPotStep);
    pot(kGadGreenSlider) = uint16_t(c.green * kPotStep);
    pot(kGadBlueSlider) = uint16_t(c.blue * kPotStep);
    redraw(kGadRedSlider);
    redraw(kGadGreenSlider);
    redraw(kGadBlueSlider);
}

// The shift undoes the times 1024: a pot of 41984 gives 41, and the largest, 65535, gives 63, so a
// dragged knob stays in a gun's range.
uint8_t gun(uint16_t id) { return uint8_t((pot(id) >> 10) & 255); }

void apply(uint16_t e) {
    PaletteEntry& c = editorPalette[8 + e];
    c.red = gun(kGadRedSlider);
    c.green = gun(kGadGreenSlider);
    c.blue = gun(kGadBlueSlider);
    pc::REGS r{};
    // BIOS video call 1010h sets one DAC register: BX is its number, and DH, CH and CL carry red,
    // green and blue from 0 to 63.
    r.x.ax = 0x1010;
    // The DAC registers of the picture colours start at 16, not at 8 as in the palette: colour 3
    // is entry 11 but register 19.
    r.x.bx = uint16_t(16 + e);
    r.h.dh = c.red;
    r.h.ch = c.green;
    r.h.cl = c.blue;
    pc::int86(0x10, &r, &r);
}

// A step never passes the ends: 0 and 63 x 1024.
void step(uint16_t sliderId, bool up) {
    uint16_t& p = pot(sliderId);
    if (up) {
        // The limit is 64511, so 64512 (gun 63) stays put, while a pot dragged to 64000 moves to
        // 65024, which also reads as 63.
        if (p > 0xFFFF - kPotStep) return;
        p = uint16_t(p + kPotStep);
    } else {
        if (p < kPotStep) return;
        p = uint16_t(p - kPotStep);
    }
    redraw(sliderId);
}

// Relies on the step ids running red, green, blue, with down before up in each pair.
uint16_t slider_of_step(uint16_t id) {
    if (id <= kGadRedUp) return kGadRedSlider;
    if (id <= kGadGreenUp) return kGadGreenSlider;
    return kGadBlueSlider;
}

}  // namespace

void palette_editor() {
    uint16_t e = editor.pen;
    PaletteEntry mark = editorPalette[kMarkEntry];
    editorPalette[kMarkEntry] = kMarkColour;
    editor_palette_load();
    // Taken once before the loop, so reset undoes the changes to all the colours edited since the
    // editor opened, not just the current one.
    PaletteEntry saved[8];
    std::memcpy(saved, editorPalette + 8, sizeof saved);

    show_colour(e);
    bool dragging = false;
    while (true) {
        Message* m;
        while (!(m = msg_get(editorPanel))) {
        }
        // The message is not read again after its reply, so what the loop needs is copied out
        // first.
        uint32_t cls = m->msgClass;
        uint16_t code = m->code;
        Gadget* g = m->gadget;
        msg_reply(m);

        if (cls == kMsgGadgetDown && g) {
            if (g->id >= kGadColour0 && g->id <= kGadColour7) {
                e = uint16_t(g->id - kGadColour0);
                show_colour(e);
            } else if (g->id >= kGadBlueSlider && g->id <= kGadRedSlider) {
                redraw(g->id);
                dragging = true;
                apply(e);
            }
        } else if (cls == kMsgMouseMove) {
            // The sliders are read afresh at each move, so the colour on show follows the knob
            // during the drag.
            if (dragging) apply(e);
        } else if (cls == kMsgMouseButton && code == kCodeLeftUp) {
            dragging = false;
        } else if (cls == kMsgGadgetUp && g) {
            if (g->id == kGadPaletteDone) break;
            if (g->id == kGadPaletteReset) {
                std::memcpy(editorPalette + 8, saved, sizeof saved);
                editor_palette_load();
                show_colour(e);
            } else if (g->id >= kGadRedDown && g->id <= kGadBlueUp) {
                // An odd distance from kGadRedDown means up: kGadGreenUp is 67 - 64 = 3.
                step(slider_of_step(g->id), (g->id - kGadRedDown) % 2 == 1);
                apply(e);
            }
        }
    }
    editorPalette[kMarkEntry] = mark;
    editor_palette_load();
}
