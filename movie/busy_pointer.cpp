/*
 * Switches pointer image and flag together; calls do not nest, one off suffices.
 */
#include "movie/busy_pointer.h"

#include "shell/pointer_images.h"
#include "ui/pointer.h"

uint16_t pointerBusy = 0;

void busy_pointer_on() {
    ptr_set_image(&kWatchImage, 0, 0);
    pointerBusy = 1;
}

void busy_pointer_off() {
    ptr_set_image(&kArrowImage, 0, 0);
    pointerBusy = 0;
}
