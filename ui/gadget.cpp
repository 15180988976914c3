// Finding the gadget under the pointer and following it while the left
// button is held: button highlights, paging a proportional knob by a press
// beside it, dragging it by a press on it.
#include "ui/gadget.h"

#include "ui/window.h"

namespace {

GadgetTracking tracking{};

// A gadget whose corner lies outside its window ends the search: the
// gadgets after it in the list are never hit.
bool outside_window(const Window* w, const Gadget* g) {
    return w->left + g->left > w->left + w->width || g->left < 0 || w->top + g->top > w->top + w->height ||
           g->top < 0;
}

bool hit(const Window* w, const Gadget* g, int x, int y) {
    int x0 = w->left + g->left, y0 = w->top + g->top;
    return x >= x0 && x <= x0 + g->width && y >= y0 && y <= y0 + g->height;
}

// A press beside the knob pages it once: by half a knob with the auto-knob
// flag, else by one pixel's worth.
uint16_t page_step(const PropState* s, uint16_t body, uint16_t resolution) {
    return (s->flags & kPropAutoKnob) ? uint16_t((uint32_t(body) + 1) / 2) : resolution;
}

uint16_t pot_down(uint16_t pot, uint32_t by) { return by >= pot ? 0 : uint16_t(pot - by); }
uint16_t pot_up(uint16_t pot, uint32_t by) { return pot + by >= 65535u ? 65535 : uint16_t(pot + by); }

// One axis of a press: page or start a drag. Returns true when the pot moved.
bool press_axis(const PropState* s, KnobSpan knob, int at, int16_t held, uint16_t* pot, uint16_t body,
                uint16_t resolution, int16_t* lastDrag) {
    if (at >= knob.start && at < knob.start + knob.size) {
        tracking.knobDrag = 1;
        return false;
    }
    if (held) return false;
    *lastDrag = int16_t(at);
    uint16_t step = page_step(s, body, resolution);
    *pot = at < knob.start ? pot_down(*pot, step) : pot_up(*pot, step);
    return true;
}

// One axis of a drag: the pot follows the pointer by resolution per pixel.
void drag_axis(int at, uint16_t* pot, uint16_t resolution, int16_t* lastDrag) {
    if (*lastDrag > at)
        *pot = pot_down(*pot, uint32_t(resolution) * uint32_t(*lastDrag - at));
    else if (*lastDrag < at)
        *pot = pot_up(*pot, uint32_t(resolution) * uint32_t(at - *lastDrag));
    *lastDrag = int16_t(at);
}

}  // namespace

GadgetTracking& gad_tracking() { return tracking; }

void gad_tracking_clear() { tracking = GadgetTracking{}; }

Gadget* gad_find_at(int16_t x, int16_t y, Gadget* first, Window* window, int16_t held) {
    Gadget* g = first ? first : window->gadgets;
    Gadget* found = nullptr;
    while (g) {
        if (outside_window(window, g)) {
            g = nullptr;
            break;
        }
        if (hit(window, g, x, y)) {
            found = g;
            if (tracking.pressed) g = tracking.gadget;
            gad_track(window, g, x, y, held);
            if (tracking.pressed && found != tracking.gadget) g = nullptr;
            tracking.window = window;
            tracking.gadget = g;
            tracking.lastHitX = x;
            tracking.lastHitY = y;
            break;
        }
        g = g->next;
    }
    if (tracking.knobDrag && tracking.gadget && held) {
        gad_track(window, tracking.gadget, x, y, held);
    } else if (tracking.gadget && !found && held) {
        // Released away from the gadget: undo its highlight.
        gad_track(window, tracking.gadget, tracking.lastHitX, tracking.lastHitY, held);
        tracking.gadget = nullptr;
        tracking.window = nullptr;
    }
    return g;
}

void gad_track(Window* window, Gadget* gadget, int16_t x, int16_t y, int16_t held) {
    // A second press while one is still pressed may find nothing tracked.
    if (!gadget) return;
    int16_t gx = int16_t(window->left + gadget->left), gy = int16_t(window->top + gadget->top);
    uint16_t mode = gadget->flags & kGadgetHighlightMask;
    if ((gadget->type & 1) && mode == kHighlightImage) {
        if (!held && gadget->selectRender)
            draw_image(window, gadget->selectRender, gx, gy);
        else if (held && gadget->render && (gadget->flags & kGadgetImageRender) &&
                 !(gadget->flags & kGadgetSelected))
            draw_image(window, static_cast<const Image*>(gadget->render), gx, gy);
    } else if ((gadget->type & 1) && mode == kHighlightComplement) {
        // Press and release each invert, so the pair leaves the face as it was.
        if (gadget->activation & kActivateOnRelease) draw_complement(window, gx, gy, gadget->width, gadget->height);
    }

    if (gadget->type != kGadgetProp || !gadget->special) return;
    PropState* s = gadget->special;
    bool changed = false;
    if (!tracking.knobDrag) {
        if (s->flags & kPropHoriz)
            changed |= press_axis(s, prop_knob_horiz(s), x, held, &s->horizPot, s->horizBody, s->horizResolution,
                                  &tracking.lastDragX);
        if (s->flags & kPropVert)
            changed |= press_axis(s, prop_knob_vert(s), y, held, &s->vertPot, s->vertBody, s->vertResolution,
                                  &tracking.lastDragY);
    }
    if (tracking.knobDrag && !held) {
        tracking.lastDragX = x;
        tracking.lastDragY = y;
    }
    if (tracking.knobDrag) {
        if (s->flags & kPropHoriz) drag_axis(x, &s->horizPot, s->horizResolution, &tracking.lastDragX);
        if (s->flags & kPropVert) drag_axis(y, &s->vertPot, s->vertResolution, &tracking.lastDragY);
        changed = true;
    }
    if (changed) gad_refresh(gadget, window, nullptr, 1);
}
