#include "ui/pointer.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "gfx/bitmap.h"
#include "gfx/regs.h"
#include "pc/pc.h"
#include "ui/gadget.h"
#include "ui/mouse_driver.h"

namespace {

// The built-in arrow, one hexadecimal colour a pixel, '.' transparent.
constexpr const char* kArrowMap[8] = {
    "333.....",
    "369.....",
    "3C69....",
    "..C69...",
    "...C69..",
    "....C69.",
    ".....C6D",
    "......DF",
};

constexpr int hex_colour(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return 0;
}

// Four colour planes of 16 rows, then the opacity plane, which stays clear
// here: the pointer keeps its own copy of the mask.
constexpr std::array<uint16_t, 5 * kPointerRows> arrow_planes() {
    std::array<uint16_t, 5 * kPointerRows> planes{};
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            // A pixel's colour is spread over the planes, one bit in each: the '6' in row 1,
            // column 1 is binary 0110, so it sets 0x4000 in word 1 of planes 1 and 2.
            int colour = hex_colour(kArrowMap[row][col]);
            for (int p = 0; p < kPointerPlanes; ++p)
                if (colour >> p & 1) planes[p * kPointerRows + row] |= uint16_t(0x8000 >> col);
        }
    return planes;
}

constexpr std::array<uint16_t, 5 * kPointerRows> kArrowData = arrow_planes();
const Image kArrow = {0, 0, 8, 8, 4, kArrowData.data(), 0x0F, 0, nullptr};

PointerState g_ptr;

constexpr int kSavedWords = 2;  // 32 pixels: any 16-pixel span lies within two words

pc::FarPtr page_base(uint16_t page) { return pc::FarPtr{uint16_t(kDisplaySeg + 0x200 * page), 0}; }

// The first display word of the pointer's box for the drawn position.
int16_t box_left() { return g_ptr.x - g_ptr.hotX > 0 ? int16_t(g_ptr.x - g_ptr.hotX) : int16_t(0); }
int16_t box_top() { return g_ptr.y - g_ptr.hotY > 0 ? int16_t(g_ptr.y - g_ptr.hotY) : int16_t(0); }
pc::FarPtr box_address() {
    return page_base(g_ptr.page) + uint16_t(box_top() * kRowPitch + (box_left() / 16) * 2);
}

// Reads all four planes in full even for a shorter or shallower image. Unused words must be zero,
// since a stray bit there would make its pixel opaque.
void compute_mask() {
    const uint16_t* data = g_ptr.image->data;
    for (int row = 0; row < kPointerRows; ++row)
        g_ptr.mask[row] = uint16_t(data[row] | data[kPointerRows + row] | data[2 * kPointerRows + row] |
                                   data[3 * kPointerRows + row]);
}

// Takes 16 rows of 32 pixels whatever the image's size, so restore_background needs neither the
// image nor any clipping.
void save_background() {
    pc::FarPtr at = box_address();
    for (int p = 0; p < kPointerPlanes; ++p) {
        gfx_set_read_map(uint8_t(p));
        for (int row = 0; row < kPointerRows; ++row)
            for (int w = 0; w < kSavedWords; ++w)
                g_ptr.saved[p][row][w] = pc::peekw(at + uint16_t(row * kRowPitch + w * 2));
    }
    gfx_set_read_map(kReadMapRest);
}

// The box as it is now, in the layout of the saved words.
void read_box(uint16_t (&out)[kPointerPlanes][kPointerRows][kSavedWords]) {
    pc::FarPtr at = box_address();
    for (int p = 0; p < kPointerPlanes; ++p) {
        gfx_set_read_map(uint8_t(p));
        for (int row = 0; row < kPointerRows; ++row)
            for (int w = 0; w < kSavedWords; ++w) out[p][row][w] = pc::peekw(at + uint16_t(row * kRowPitch + w * 2));
    }
    gfx_set_read_map(kReadMapRest);
}

void check_box() {
    uint16_t now[kPointerPlanes][kPointerRows][kSavedWords];
    read_box(now);
    if (std::memcmp(now, g_ptr.drawn, sizeof now) == 0) return;
    char line[48];
    std::snprintf(line, sizeof line, "pointer overdrawn %d %d", box_left() / 16 * 16, box_top());
    pc::log_event(line);
}

void on_box_access(bool away);

// The pointer is on the screen from here until restore_background: its box
// is watched.
void watch_box() {
    read_box(g_ptr.drawn);
    pc::watch_display(box_address(), kPointerRows, kSavedWords * 2, kRowPitch, on_box_access);
}

void restore_background() {
    // The pointer is on this machine's screen exactly while its box is
    // watched; one drawn on a machine that has since been replaced left
    // nothing here to take away.
    if (!pc::display_watched()) return;
    pc::unwatch_display();
    check_box();
    pc::FarPtr at = box_address();
    for (int p = 0; p < kPointerPlanes; ++p) {
        gfx_set_map_mask(uint8_t(1 << p));
        for (int row = 0; row < kPointerRows; ++row)
            for (int w = 0; w < kSavedWords; ++w)
                pc::pokew(at + uint16_t(row * kRowPitch + w * 2), g_ptr.saved[p][row][w]);
    }
    gfx_set_map_mask(kMapMaskAll);
}

// Display words hold their first byte in the high half (bit 15 = leftmost
// pixel); the CPU reads them the other way round.
uint16_t swap_bytes(uint16_t w) { return uint16_t(w << 8 | w >> 8); }

void draw_pointer() {
    const Image* image = g_ptr.image;
    int16_t left = box_left(), top = box_top();
    int skip_cols = g_ptr.hotX - g_ptr.x > 0 ? g_ptr.hotX - g_ptr.x : 0;
    int skip_rows = g_ptr.hotY - g_ptr.y > 0 ? g_ptr.hotY - g_ptr.y : 0;
    int width = (image->width < kScreenWidth - left ? image->width : kScreenWidth - left) - skip_cols;
    int height = (image->height < kScreenHeight - top ? image->height : kScreenHeight - top) - skip_rows;
    if (width > 0 && height > 0) {
        uint16_t keep = uint16_t(0xFFFF << (16 - width));  // the visible columns, from bit 15
        int shift = left % 16;
        pc::FarPtr base = page_base(g_ptr.page) + uint16_t(top * kRowPitch + (left / 16) * 2);
        for (int i = 0; i < height; ++i) {
            int row = skip_rows + i;
            uint32_t mask = uint32_t(uint16_t(g_ptr.mask[row] << skip_cols) & keep) << 16 >> shift;
            if (!mask) continue;
            pc::FarPtr line = base + uint16_t(i * kRowPitch);
            for (int p = 0; p < image->depth; ++p) {
                uint32_t bits = uint32_t(uint16_t(image->data[p * kPointerRows + row] << skip_cols)) << 16 >> shift;
                gfx_set_read_map(uint8_t(p));
                gfx_set_map_mask(uint8_t(1 << p));
                for (int w = 0; w < kSavedWords; ++w) {
                    uint16_t m = uint16_t(mask >> (16 * (1 - w)));
                    if (!m) continue;
                    uint16_t b = uint16_t(bits >> (16 * (1 - w)));
                    pc::FarPtr at = line + uint16_t(w * 2);
                    uint16_t old = swap_bytes(pc::peekw(at));
                    pc::pokew(at, swap_bytes(uint16_t((old & ~m) | (b & m))));
                }
            }
        }
    }
    gfx_set_read_map(kReadMapRest);
    gfx_set_map_mask(kMapMaskAll);
    watch_box();
}


// Called by the machine around an access of the program to the watched box.
void on_box_access(bool away) {
    int16_t was = g_ptr.busy;
    g_ptr.busy = 1;
    if (away) {
        restore_background();
        g_ptr.away = 1;
    } else if (g_ptr.away) {
        g_ptr.away = 0;
        save_background();
        draw_pointer();
    }
    g_ptr.busy = was;
}

}  // namespace

PointerState& ptr_state() { return g_ptr; }

const Image* ptr_default_image() { return &kArrow; }

void ptr_init() {
    if (pc::bound()) pc::unwatch_display();
    g_ptr = PointerState{};
    g_ptr.image = &kArrow;
    g_ptr.x = g_ptr.y = -1;
    g_ptr.hideCount = -1;
    compute_mask();
}

int16_t ptr_hide() {
    int16_t before = g_ptr.hideCount;
    if (before == 0 && !g_ptr.busy) {
        int16_t was = g_ptr.busy;
        g_ptr.busy = 1;
        restore_background();
        g_ptr.busy = was;
    }
    ++g_ptr.hideCount;
    return before;
}

int16_t ptr_show() {
    MouseState at;
    mdrv_get(&at);
    if (g_ptr.hideCount == 1 && !g_ptr.busy) {
        int16_t was = g_ptr.busy;
        g_ptr.busy = 1;
        // The driver counts two units a pixel across, so raw 638 becomes column 319; y needs no
        // scaling.
        g_ptr.x = int16_t(uint16_t(at.x) >> 1);
        g_ptr.y = at.y;
        save_background();
        draw_pointer();
        g_ptr.busy = was;
    }
    if (g_ptr.hideCount != 0) --g_ptr.hideCount;
    return g_ptr.hideCount;
}

void ptr_set_image(const Image* image, int16_t hotX, int16_t hotY) {
    // The old image must come off before the hot spot changes, because the hot spot is part of the
    // save address. At x 100, going from hotX 0 to 8 moves the box from word 6 to word 5, and the
    // background would return to the wrong place.
    ptr_hide();
    int16_t was = g_ptr.busy;
    // Keeps the handler from drawing with a new image and an old mask or hot spot.
    g_ptr.busy = 1;
    g_ptr.image = image;
    compute_mask();
    g_ptr.hotX = hotX;
    g_ptr.hotY = hotY;
    g_ptr.busy = was;
    ptr_show();
}

void ptr_set_page(uint16_t page) {
    int16_t was = g_ptr.busy;
    g_ptr.busy = 1;
    // A pointer on show moves with its page: otherwise its image would stay
    // on the old page and its next move would put the old page's background
    // into the new one.
    bool carry = g_ptr.hideCount == 0 && !was && pc::display_watched();
    if (carry) restore_background();
    mdrv_set_page(page);
    g_ptr.page = page;
    if (carry) {
        save_background();
        draw_pointer();
    }
    g_ptr.busy = was;
}

void ptr_on_move(uint16_t, uint16_t, uint16_t cx, uint16_t dx) {
    if (g_ptr.inHandler) return;
    g_ptr.inHandler = 1;
    int16_t x = int16_t(cx >> 1), y = int16_t(dx);
    if (g_ptr.hideCount == 0 && !g_ptr.busy && (x != g_ptr.x || y != g_ptr.y)) {
        g_ptr.busy = 1;
        restore_background();
        g_ptr.x = x;
        g_ptr.y = y;
        save_background();
        draw_pointer();
        g_ptr.busy = 0;
    } else {
        g_ptr.movedWhileBusy = 1;
    }
    g_ptr.inHandler = 0;
}

uint16_t mdrv_reset() {
    pc::REGS r{};
    r.x.ax = 0x00;
    pc::int86(0x33, &r, &r);
    uint16_t buttons = r.x.ax == 0xFFFF ? r.x.bx : uint16_t(0);
    // Needs g_ptr.image, so ptr_init must have run. The mask is computed before the handler is
    // installed because the handler may draw from then on.
    compute_mask();
    mdrv_set_handler(ptr_on_move);
    return buttons;
}
