// Thin wrappers over the mouse driver's services (interrupt 33h).
#pragma once
#include <cstdint>

struct MouseState {
    uint16_t buttons;
    int16_t x, y;
};

struct MouseCount {
    uint16_t status;
    uint16_t count;
    int16_t x, y;
};

int mdrv_present();
// Resets the driver, computes the pointer's mask and installs its movement
// handler; returns the number of buttons (0 when no driver answers).
uint16_t mdrv_reset();
void mdrv_get(MouseState* s);
// Moves the mouse with the pointer marked busy, so the handler the move
// calls does not draw halfway through.
void mdrv_set_pos(int16_t x, int16_t y);
void mdrv_presses(uint16_t button, MouseCount* c);
void mdrv_releases(uint16_t button, MouseCount* c);
void mdrv_set_x_range(int16_t min, int16_t max);
void mdrv_set_y_range(int16_t min, int16_t max);
// Installs the pointer's movement handler (event mask 1, movement).
void mdrv_set_handler(void (*handler)(uint16_t, uint16_t, uint16_t, uint16_t));
void mdrv_set_page(uint16_t page);
