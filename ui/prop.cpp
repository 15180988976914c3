// Proportional gadgets: the knob's place from the pots and bodies, and its
// drawing, which erases only what the old knob covered and the new one does
// not (a knob moves along one axis at a time).
#include "gfx/draw.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

// The knob drawn when a proportional gadget has no render: a top row, a
// middle row repeated down the knob, and a bottom row, each 10 pixels wide
// in planes 0 and 2.
const uint16_t knobTopData[] = {0xFFBF, 0xFFBF};
const uint16_t knobMiddleData[] = {0x803F, 0xFFBF};
const uint16_t knobBottomData[] = {0x003F, 0x003F};
const Image knobTop{0, 0, 10, 1, 3, knobTopData, 5, 0, nullptr};
const Image knobMiddle{0, 0, 10, 1, 3, knobMiddleData, 5, 0, nullptr};
const Image knobBottom{0, 0, 10, 1, 3, knobBottomData, 5, 0, nullptr};

KnobSpan knob_span(uint16_t pot, uint16_t body, int16_t container, int16_t origin) {
    uint32_t size = body ? uint32_t(body) * uint16_t(container) / 65535u : 1u;
    uint32_t start = uint32_t(uint16_t(container) - size) * pot / 65535u + uint16_t(origin);
    return KnobSpan{int16_t(start), int16_t(size)};
}

// Extent of a knob of size s: its last pixel lies at start + extent.
int16_t knob_extent(int16_t size) { return size <= 1 ? 1 : int16_t(size - 1); }

// Without the auto-knob flag a body only tells that the pot is to move on
// by one step of resolution. The step stops at the right end: wrapping past
// it would throw a knob pressed near the end back to the start.
uint16_t modified_pot(uint16_t flags, uint16_t pot, uint16_t body, uint16_t resolution) {
    if (flags & kPropAutoKnob || !body) return pot;
    uint32_t moved = uint32_t(pot) + resolution;
    return moved > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(moved);
}

// One axis of the knob box. On an axis the knob does not move along it
// spans the whole container, and the remembered box is set to that too, so
// that only the moving axis is ever erased.
void knob_axis(bool moves, KnobSpan span, int16_t origin, int16_t container, int16_t* at, int16_t* extent,
               int16_t* lastAt, int16_t* lastExtent) {
    if (moves) {
        *at = span.start;
        *extent = knob_extent(span.size);
        return;
    }
    *at = *lastAt = origin;
    *extent = *lastExtent = int16_t(container - 1);
}

void fill(Window* window, int x0, int y0, int x1, int y1, uint8_t colour) {
    gfx_fill_rect(&window->bitmap, int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1), colour);
}

}  // namespace

KnobSpan prop_knob_horiz(const PropState* s) {
    return knob_span(s->horizPot, s->horizBody, s->containerWidth, s->leftBorder);
}

KnobSpan prop_knob_vert(const PropState* s) {
    return knob_span(s->vertPot, s->vertBody, s->containerHeight, s->topBorder);
}

void prop_setup(Window* window, Gadget* gadget) {
    PropState* s = gadget->special;
    s->containerWidth = gadget->width;
    s->containerHeight = gadget->height;
    // A gadget of no size has no steps; keep the division defined.
    s->horizResolution = uint16_t(65535u / (uint16_t(gadget->width) ? uint16_t(gadget->width) : 1u));
    s->vertResolution = uint16_t(65535u / (uint16_t(gadget->height) ? uint16_t(gadget->height) : 1u));
    s->leftBorder = int16_t(window->left + gadget->left);
    s->topBorder = int16_t(window->top + gadget->top);
}

void prop_draw_knob(Window* window, Gadget* gadget) {
    PropState* s = gadget->special;
    KnobBox box;
    knob_axis(s->flags & kPropHoriz, prop_knob_horiz(s), s->leftBorder, s->containerWidth, &box.x, &box.w,
              &s->lastKnobX, &s->lastKnobWidth);
    knob_axis(s->flags & kPropVert, prop_knob_vert(s), s->topBorder, s->containerHeight, &box.y, &box.h,
              &s->lastKnobY, &s->lastKnobHeight);
    KnobBox old{s->lastKnobX, s->lastKnobY, s->lastKnobWidth, s->lastKnobHeight};
    prop_render_knob(window, gadget, &box, &old);
    s->lastKnobX = box.x;
    s->lastKnobY = box.y;
    s->lastKnobWidth = box.w;
    s->lastKnobHeight = box.h;
}

void prop_render_knob(Window* window, Gadget* gadget, const KnobBox* box, const KnobBox* old) {
    const PropState* s = gadget->special;
    int x = box->x, y = box->y, x1 = box->x + box->w, y1 = box->y + box->h;
    int ox = old->x, oy = old->y, ox1 = old->x + old->w, oy1 = old->y + old->h;
    bool hadKnob = old->w != 0 && old->h != 0;
    ptr_hide();
    // What the old knob covered before the new one's start.
    if (hadKnob) {
        if (x > ox)
            fill(window, ox, y, x - 1, y1, s->background);
        else if (y > oy)
            fill(window, x, oy, x1, y - 1, s->background);
    }
    if (gadget->render) {
        if (gadget->flags & kGadgetImageRender)
            draw_image(window, static_cast<const Image*>(gadget->render), box->x, box->y);
        else
            draw_border(window, static_cast<const Border*>(gadget->render), int16_t(x - window->left),
                        int16_t(y - window->top));
    } else {
        draw_image(window, &knobTop, box->x, box->y);
        for (int r = y + 1; r <= y1 - 1; ++r) draw_image(window, &knobMiddle, box->x, int16_t(r));
        draw_image(window, &knobBottom, box->x, int16_t(y1));
    }
    // And what it covered past the new one's end.
    if (hadKnob) {
        if (x1 < ox1)
            fill(window, x1 + 1, y, ox1, y1, s->background);
        else if (y1 < oy1)
            fill(window, x, y1 + 1, x1, oy1, s->background);
    }
    ptr_show();
}

void prop_modify(Gadget* gadget, Window* window, Requester* requester, uint16_t flags, uint16_t horizPot,
                 uint16_t vertPot, uint16_t horizBody, uint16_t vertBody, int16_t apply) {
    if (!apply) return;
    PropState* s = gadget->special;
    s->flags = flags;
    if (flags & kPropHoriz) {
        s->horizPot = modified_pot(flags, horizPot, horizBody, s->horizResolution);
        if (flags & kPropAutoKnob) s->horizBody = horizBody;
    }
    if (flags & kPropVert) {
        s->vertPot = modified_pot(flags, vertPot, vertBody, s->vertResolution);
        if (flags & kPropAutoKnob) s->vertBody = vertBody;
    }
    gad_refresh(gadget, window, requester, 1);
}
