#include "gfx/draw.h"
#include "gfx/planes.h"
#include "ui/pointer.h"
#include "ui/window.h"

// Each of these hides the pointer for its own drawing as well; the hides
// nest, so callers that already hid it lose nothing.

void gfx_fill_window(Window* window, uint8_t colour) {
    ptr_hide();
    gfx_fill_bitmap(&window->bitmap, window->width, window->height, colour);
    ptr_show();
}

void win_set_pen(Window* window, uint8_t pen) { window->pen = pen; }

void win_set_text_pos(Window* window, int16_t x, int16_t y) {
    window->textX = x;
    window->textY = y;
}

void win_line(Window* window, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    ptr_hide();
    gfx_line(&window->bitmap, x0, y0, x1, y1, window->pen);
    ptr_show();
}

void win_fill_rect(Window* window, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    ptr_hide();
    gfx_fill_rect(&window->bitmap, x0, y0, x1, y1, window->pen);
    ptr_show();
}

void win_type_text(Window* window, const char* text, int16_t n) {
    ptr_hide();
    int16_t y = int16_t(window->textY - 8);
    for (int16_t i = 0; i < n && text[i]; ++i)
        gfx_glyph(&window->bitmap, int16_t(window->textX + 8 * i), y, uint8_t(text[i]), window->pen);
    window->textX = int16_t(window->textX + 8);
    ptr_show();
}
