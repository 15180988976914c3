// Gadget records for tests, filled the way the screens' tables fill them.
#pragma once
#include <cstdint>

#include "ui/gadget.h"

namespace testsupport {

inline Gadget make_gadget(int16_t left, int16_t top, int16_t width, int16_t height, uint16_t id,
                          uint16_t flags = kHighlightNone, uint16_t activation = kActivateOnRelease,
                          uint16_t type = kGadgetButton, PropState* special = nullptr) {
    Gadget g{};
    g.left = left;
    g.top = top;
    g.width = width;
    g.height = height;
    g.flags = flags;
    g.activation = activation;
    g.type = type;
    g.special = special;
    g.id = id;
    return g;
}

}  // namespace testsupport
