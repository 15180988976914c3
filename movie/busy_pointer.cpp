#include "movie/busy_pointer.h"

#include "shell/pictures.h"
#include "ui/gadget.h"
#include "ui/pointer.h"

uint16_t pointerBusy = 0;

namespace {

const Image kWatch{0, 0, kWatchPointerWidth, kWatchPointerHeight, kWatchPointerDepth, kWatchPointerData,
                   0x0F, 0, nullptr};
const Image kArrow{0, 0, kArrowPointerWidth, kArrowPointerHeight, kArrowPointerDepth, kArrowPointerData,
                   0x0F, 0, nullptr};

}  // namespace

void busy_pointer_on() {
    ptr_set_image(&kWatch, 0, 0);
    pointerBusy = 1;
}

void busy_pointer_off() {
    ptr_set_image(&kArrow, 0, 0);
    pointerBusy = 0;
}
