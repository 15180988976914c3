/*
 * Windows live in two orders at once: a linked list from head to tail, and an array of slots
 * paired with message records. win_init must come first, because it fills the message pointers
 * that later shuffles move around. win_open appends a window to the list and win_to_front puts it
 * on display, either as a full page or as a split-off panel shown from the start of display
 * memory. While a panel is shown its bitmap points there, so closing or replacing it must first
 * restore the saved surface address.
 */
#include "gfx/display.h"
#include "gfx/vmem.h"
#include "pc/pc.h"
#include "ui/gadget.h"
#include "ui/input.h"
#include "ui/mouse_driver.h"
#include "ui/pointer.h"
#include "ui/window.h"

int16_t playing = 0;

namespace {

WindowLayer g_layer;
Message g_messages[kWindowSlots];  // one per slot, for the program's whole run

constexpr pc::FarPtr kDisplayStart{kDisplaySeg, 0};

// For a shown panel this gives the page of the display start, not that of its own surface.
uint8_t page_of_surface(const Window* window) { return uint8_t(gfx_page_of(window->bitmap.planes[0])); }

void append_to_list(Window* window) {
    window->previous = g_layer.tail;
    window->next = nullptr;
    if (g_layer.tail)
        g_layer.tail->next = window;
    else
        g_layer.head = window;
    g_layer.tail = window;
}

void unlink_from_list(Window* window) {
    if (window->previous)
        window->previous->next = window->next;
    else
        g_layer.head = window->next;
    if (window->next)
        window->next->previous = window->previous;
    else
        g_layer.tail = window->previous;
    window->previous = window->next = nullptr;
}

// Puts the shown panel's surface back into its own memory and switches the
// split off.
void put_panel_back() {
    Window* panel = g_layer.shownPanel;
    // Drawing done while the panel was shown went to display memory, so it is copied home before
    // the address is switched back.
    vmem_copy_latched(kDisplayStart, g_layer.panelOwnPlane,
                      uint16_t(panel->bitmap.bytesPerRow * panel->bitmap.rows));
    panel->bitmap.planes[0] = g_layer.panelOwnPlane;
    g_layer.panelShown = 0;
    gfx_set_split_line(kSplitOff);
}

// Slots 0 .. s - 1 move one place back with their message records; the
// window of slot s comes to the front.
void move_to_slot_zero(Window* window) {
    int s = window->slot;
    WindowSlot* slot = g_layer.slots[s];
    Message* port = g_layer.ports[s];
    // Runs downwards so that each entry is copied before it is overwritten: with s = 2, A B C
    // becomes C A B.
    for (int i = s; i > 0; --i) {
        g_layer.slots[i] = g_layer.slots[i - 1];
        g_layer.ports[i] = g_layer.ports[i - 1];
        // Closed windows leave null slots, and these gaps shift along with the rest.
        if (g_layer.slots[i]) g_layer.slots[i]->window->slot = uint8_t(i);
    }
    g_layer.slots[0] = slot;
    g_layer.ports[0] = port;
    window->slot = 0;
}

}  // namespace

WindowLayer& win_layer() { return g_layer; }

void win_init() {
    // Drops all window pointers without freeing them, so no window may be open at this point.
    g_layer = WindowLayer{};
    for (int i = 0; i < kWindowSlots; ++i) {
        g_messages[i] = Message{};
        g_layer.ports[i] = &g_messages[i];
    }
    g_layer.pointerAbovePanel = 1;
}

Window* win_open(const WindowSpec* request) {
    auto* window = static_cast<Window*>(pc::dos_farmalloc(sizeof(Window)));
    if (!window) return nullptr;
    *window = Window{};
    window->left = request->left;
    window->top = request->top;
    window->width = request->width;
    window->height = request->height;
    for (int i = 0; i < 4; ++i) window->sizeLimits[i] = request->sizeLimits[i];
    window->flags = request->flags;
    window->hitX0 = request->left;
    window->hitY0 = request->top;
    // One past the last column: left 10 and width 20 cover columns 10 to 29 and give 30.
    window->hitX1 = int16_t(request->left + request->width);
    window->hitY1 = int16_t(request->top + request->height);
    window->gadgets = request->gadgets;
    window->messageClasses = request->messageClasses;
    window->pen = request->pen;
    window->secondPen = request->secondPen;
    window->extra = request->extra;
    window->surfaceFlags = request->surfaceFlags;
    window->splitLine = request->splitLine;

    bool own_bitmap = request->surfaceFlags & kSurfaceOwnBitmap;
    if (own_bitmap) {
        window->bitmap = *request->bitmap;
    } else {
        pc::FarPtr surface = vmem_alloc(uint16_t(request->width), uint16_t(request->height));
        if (surface.is_null()) {
            pc::dos_farfree(window);
            return nullptr;
        }
        // Eight pixels share a byte, so a width of 320 gives 40 bytes per row.
        window->bitmap.bytesPerRow = uint16_t(request->width / 8);
        window->bitmap.rows = uint16_t(request->height);
        window->bitmap.depth = request->depth;
        window->bitmap.planes[0] = surface;
    }

    int s = 0;
    while (s < kWindowSlots && g_layer.slots[s]) ++s;
    // A full table leaves slot null and so takes the same cleanup path as a failed allocation.
    WindowSlot* slot = s < kWindowSlots ? static_cast<WindowSlot*>(pc::dos_farmalloc(sizeof(WindowSlot))) : nullptr;
    if (!slot) {
        if (!own_bitmap) vmem_free(window->bitmap.planes[0], uint16_t(request->width), uint16_t(request->height));
        pc::dos_farfree(window);
        return nullptr;
    }
    window->slot = uint8_t(s);
    *slot = WindowSlot{window->hitX0, window->hitY0, window->hitX1, window->hitY1, window};
    g_layer.slots[s] = slot;
    append_to_list(window);
    if (window->gadgets) gad_refresh(window->gadgets, window, nullptr, -1);
    if (window->flags & kWinActivateOnOpen) win_mark_active(window);
    return window;
}

void win_close(Window* window) {
    if (g_layer.panelShown && g_layer.shownPanel == window) {
        // vmem_free below must receive the panel's own surface, not the display start.
        window->bitmap.planes[0] = g_layer.panelOwnPlane;
        g_layer.panelShown = 0;
        gfx_set_split_line(kSplitOff);
    }
    // The layer must not keep naming a window that is gone.
    if (g_layer.shownPanel == window) {
        g_layer.shownPanel = nullptr;
        g_layer.pointerAbovePanel = 1;
    }
    unlink_from_list(window);
    pc::dos_farfree(g_layer.slots[window->slot]);
    // The null marks the slot as free for win_open; its message record stays in ports for the next
    // window.
    g_layer.slots[window->slot] = nullptr;
    if (!(window->surfaceFlags & kSurfaceOwnBitmap))
        vmem_free(window->bitmap.planes[0], uint16_t(window->width), uint16_t(window->height));
    pc::dos_farfree(window);
}

void win_to_front(Window* window) {
    Window* head = g_layer.head;
    // Must be worked out before the old panel is put back, since that clears panelShown.
    bool head_is_panel = g_layer.panelShown && head == g_layer.shownPanel;
    // The page on show above a panel does not change when one panel
    // replaces another, so it is remembered only from a full page.
    if (!head_is_panel) g_layer.rememberedPage = page_of_surface(head);

    ptr_hide();
    MouseState mouse;
    mdrv_get(&mouse);
    int16_t x = mouse.x, y = mouse.y;

    if (g_layer.panelShown) {
        Window* panel = g_layer.shownPanel;
        if (!g_layer.pointerAbovePanel) {
            // Inside a panel the mouse y counts from the split, so this turns it back into a
            // full-screen y. With a split at 150, y = 10 becomes 160; if the new panel splits at
            // 140, the pointer lands in it at y = 20.
            y = int16_t(y + panel->splitLine);
            mdrv_set_pos(x, y);
            // Hides nest, so while playing this extra hide lasts until the matching ptr_show when
            // the pointer lands in a panel again.
            if (playing) ptr_hide();
        }
        put_panel_back();
        g_layer.shownPanel = nullptr;
    }

    uint8_t page;
    if (window->splitLine) {
        g_layer.shownPanel = window;
        g_layer.pointerAbovePanel = window->splitLine > y ? 1 : 0;
        if (y >= int16_t(window->splitLine)) {
            page = 0;
            mdrv_set_pos(x, int16_t(y - window->splitLine));
            if (playing) ptr_show();
        } else {
            // A replaced panel cannot tell which page is visible above it, so the remembered one
            // is used.
            page = head_is_panel ? g_layer.rememberedPage : page_of_surface(head);
        }
        vmem_copy_latched(window->bitmap.planes[0], kDisplayStart,
                          uint16_t(window->bitmap.bytesPerRow * window->bitmap.rows));
        // Saved before planes[0] is redirected, as it is the only record of where the surface
        // belongs.
        g_layer.panelOwnPlane = window->bitmap.planes[0];
        g_layer.panelShown = 1;
        window->bitmap.planes[0] = kDisplayStart;
        gfx_set_split_line(uint16_t(2 * window->splitLine));
    } else {
        g_layer.pointerAbovePanel = 1;
        page = page_of_surface(window);
        gfx_show_page(page);
    }

    ptr_set_page(page);
    ptr_show();

    move_to_slot_zero(window);
    // List and slots are reordered separately because they can differ: a new window takes the
    // first free slot but joins the list at its tail.
    if (g_layer.head != window) {
        unlink_from_list(window);
        window->next = g_layer.head;
        window->previous = nullptr;
        if (g_layer.head) g_layer.head->previous = window;
        g_layer.head = window;
        if (!g_layer.tail) g_layer.tail = window;
    }
}

uint32_t win_mark_active(Window* window) {
    for (Window* w = g_layer.head; w; w = w->next)
        if (w->flags & kWinActive) {
            w->flags &= ~kWinActive;
            // Stopping here relies on at most one listed window carrying the flag.
            break;
        }
    window->flags |= kWinActive;
    return window->flags;
}

// Returns null when nothing is pending. The message is not consumed, so it stays pending until
// msg_reply clears it.
Message* msg_get(Window* window) {
    input_poll();
    return window->pendingMessage;
}

// Reaches the window through the message, so reply before closing that window.
void msg_reply(Message* message) { message->window->pendingMessage = nullptr; }
