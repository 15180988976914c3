// Drawing gadget faces into a window's surface: images word by word, line
// borders, the complement box, text labels, and the redraw of a gadget list.
#include <cstring>

#include "gfx/draw.h"
#include "gfx/regs.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/requester.h"
#include "ui/window.h"

namespace {

// The box behind a label of draw mode 1: no data, nothing picked, so every
// plane takes its on/off bit. Position, width and colour are set per label.
Image textBackground{0, 0, 0, 8, 3, nullptr, 0, 0, nullptr};

// One display word of a row span: the pixels of the span that lie in word
// wi (columns 16 wi .. 16 wi + 15), bit 15 the leftmost.
uint16_t span_mask(int wi, int x0, int width) {
    // A span of 8 pixels from column 20 covers bits 4 to 11 of word 1, giving 0x0FF0; a word
    // outside the span gives 0.
    uint16_t mask = 0;
    for (int i = 0; i < 16; ++i) {
        int col = wi * 16 + i;
        if (col >= x0 && col < x0 + width) mask = uint16_t(mask | 0x8000 >> i);
    }
    return mask;
}

// A word's first byte holds its leftmost pixels.
uint16_t read_word(pc::FarPtr at) { return uint16_t(pc::peekb(at) << 8 | pc::peekb(at + 1)); }
void write_word(pc::FarPtr at, uint16_t w) {
    pc::pokeb(at, uint8_t(w >> 8));
    pc::pokeb(at + 1, uint8_t(w));
}

pc::FarPtr word_at(const Window* window, int row, int wi) {
    // One address serves all the planes: the read map and map mask registers choose which plane an
    // access reaches.
    return window->bitmap.planes[0] + uint16_t(row * kRowPitch + wi * 2);
}

// Replaces every pixel of the image's rectangle in the planes below its depth, colour 0 included,
// unlike the pointer's masked drawing. Nothing is clipped, so the rectangle must lie inside the
// surface.
void draw_one_image(Window* window, const Image* image, int x, int y) {
    int x0 = x + image->left;
    int width = image->width;
    if (width <= 0 || image->height <= 0) return;
    int rowWords = (width + 15) / 16;
    int firstWord = x0 >> 4, lastWord = (x0 + width - 1) >> 4;
    // The data holds the picked planes only, one after another. With depth 3 and planePick 5 it
    // has two blocks, for planes 0 and 2, while plane 1 is filled with bit 1 of planeOnOff.
    const uint16_t* planeData = image->data;
    for (int p = 0; p < image->depth; ++p) {
        bool picked = (image->planePick >> p) & 1;
        bool onOff = (image->planeOnOff >> p) & 1;
        for (int r = 0; r < image->height; ++r) {
            int row = y + image->top + r;
            const uint16_t* rowData = picked && planeData ? planeData + r * rowWords : nullptr;
            for (int wi = firstWord; wi <= lastWord; ++wi) {
                uint16_t mask = span_mask(wi, x0, width);
                uint16_t bits = 0;
                for (int i = 0; i < 16; ++i) {
                    uint16_t bit = uint16_t(0x8000 >> i);
                    if (!(mask & bit)) continue;
                    int c = wi * 16 + i - x0;
                    // c is the column within the image, which need not line up with display words.
                    // A picked plane without data is cleared.
                    bool on = picked ? rowData && (rowData[c >> 4] & (0x8000 >> (c & 15))) : onOff;
                    if (on) bits = uint16_t(bits | bit);
                }
                pc::FarPtr at = word_at(window, row, wi);
                gfx_set_read_map(uint8_t(p));
                uint16_t w = read_word(at);
                gfx_set_map_mask(uint8_t(1 << p));
                write_word(at, uint16_t((w & ~mask) | bits));
                gfx_set_read_map(kReadMapRest);
                gfx_set_map_mask(kMapMaskAll);
            }
        }
        // Moves on only after a picked plane; stepping past an unpicked one would read the next
        // plane's block too late.
        if (picked && planeData) planeData += rowWords * image->height;
    }
}

// A border point past the window's right or bottom edge is pulled back
// inside; one exactly on the edge stays.
int16_t clamp_point(int v, int origin, int size) {
    // With origin 10 and size 100, 110 stays and 111 becomes 109. Points left of or above the
    // window are not moved.
    return int16_t(v > origin + size ? origin + size - 1 : v);
}

Gadget* find_by_id(Gadget* list, uint16_t id) {
    for (Gadget* g = list; g; g = g->next)
        if (g->id == id) return g;
    return nullptr;
}

}  // namespace

// x and y are surface coordinates: the window supplies only its bitmap, and its own left and top
// are not added. draw_border does add them, so the two need different arguments for the same spot.
void draw_image(Window* window, const Image* image, int16_t x, int16_t y) {
    ptr_hide();
    for (; image; image = image->next) draw_one_image(window, image, x, y);
    ptr_show();
}

void draw_border(Window* window, const Border* border, int16_t dx, int16_t dy) {
    ptr_hide();
    for (; border; border = border->next) {
        int ox = window->left + dx + border->left;
        int oy = window->top + dy + border->top;
        // Each line joins a point to the next, so n points give n - 1 lines and a closed box needs
        // its first corner repeated as a fifth point. A count below 2 draws nothing.
        for (int i = 0; i + 1 < border->count; ++i) {
            const int16_t* a = border->points + 2 * i;
            const int16_t* b = a + 2;
            gfx_line(&window->bitmap, clamp_point(ox + a[0], window->left, window->width),
                     clamp_point(oy + a[1], window->top, window->height),
                     clamp_point(ox + b[0], window->left, window->width),
                     clamp_point(oy + b[1], window->top, window->height), border->frontPen);
        }
    }
    ptr_show();
}

// Inverts planes 0 to 2 and leaves plane 3 alone, so colour 5 becomes 2 and 9 becomes 14. A second
// call on the same box brings the old colours back.
void draw_complement(Window* window, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (width <= 0 || height <= 0) return;
    ptr_hide();
    int firstWord = x >> 4, lastWord = (x + width - 1) >> 4;
    for (int p = 0; p < 3; ++p) {
        gfx_set_read_map(uint8_t(p));
        gfx_set_map_mask(uint8_t(1 << p));
        for (int row = y; row < y + height; ++row)
            for (int wi = firstWord; wi <= lastWord; ++wi) {
                pc::FarPtr at = word_at(window, row, wi);
                write_word(at, uint16_t(read_word(at) ^ span_mask(wi, x, width)));
            }
    }
    gfx_set_read_map(kReadMapRest);
    gfx_set_map_mask(kMapMaskAll);
    ptr_show();
}

void draw_text_labels(Window* window, const TextLabel* label, int16_t dx, int16_t dy) {
    ptr_hide();
    for (; label; label = label->next) {
        int16_t x = int16_t(dx + label->left), y = int16_t(dy + label->top);
        if (label->drawMode == 1) {
            // The box allows 8 pixels a character, so four characters get 32, and it must be drawn
            // before the text it would otherwise cover. textBackground is shared, so its width and
            // colour have to be set again for each label.
            textBackground.width = int16_t(8 * std::strlen(label->text));
            textBackground.planeOnOff = label->backPen;
            draw_image(window, &textBackground, x, y);
        }
        gfx_text(&window->bitmap, x, y, label->text, label->frontPen);
    }
    ptr_show();
}

void gad_render(Window* window, Gadget* gadget) {
    // Without a render the labels are not drawn either. The render is taken to be an Image, so the
    // caller must have checked kGadgetImageRender.
    if (!gadget->render) return;
    int16_t x = int16_t(window->left + gadget->left), y = int16_t(window->top + gadget->top);
    ptr_hide();
    draw_image(window, static_cast<const Image*>(gadget->render), x, y);
    draw_text_labels(window, gadget->text, x, y);
    ptr_show();
}

void gad_refresh(Gadget* gadget, Window* window, Requester* requester, int16_t count) {
    Gadget* list = requester ? requester->gadgets : window->gadgets;
    // Drawing starts from the list's first gadget with this id, not from the pointer passed in; an
    // id that is not in the list draws nothing.
    Gadget* g = find_by_id(list, gadget->id);
    if (!g) return;
    // Holding the pointer hidden over the whole loop makes the inner hide and show pairs change
    // the count only, so it does not reappear between gadgets.
    ptr_hide();
    // A negative count runs to the end of the list.
    for (int n = 0; g && (count < 0 || n < count); g = g->next, ++n) {
        if ((g->type & 3) == kGadgetProp) {
            // The container size and borders are worked out afresh before each knob is drawn, so
            // the knob follows a window or gadget that has moved.
            prop_setup(window, g);
            prop_draw_knob(window, g);
        } else if (g->flags & kGadgetImageRender) {
            gad_render(window, g);
        }
        // The highlight goes on last, over the normal face. window->left and top are the
        // requester's while one is open, so the same sums place its gadgets.
        if (!(g->flags & kGadgetSelected)) continue;
        int16_t x = int16_t(window->left + g->left), y = int16_t(window->top + g->top);
        uint16_t mode = g->flags & kGadgetHighlightMask;
        if (mode == kHighlightImage && g->selectRender)
            draw_image(window, g->selectRender, x, y);
        else if (mode == kHighlightComplement)
            draw_complement(window, x, y, g->width, g->height);
    }
    ptr_show();
}

void win_refresh_gadgets(Window* window) {
    // While a requester is open window->gadgets is its list, so this redraws the requester's
    // gadgets even though null is passed.
    if (window->gadgets) gad_refresh(window->gadgets, window, nullptr, -1);
}
