/*
 * Shows line-test mode as one-bit pictures in planes of the picture window and folds edited lines
 * back into their frame. onion_compose draws each source whole on the scratch page, reduces it to
 * its colour-1 pixels in one window plane, and keeps a copy of that plane in lineScratch.
 * line_store compares the window's plane 0 with its kept copy to tell rubbed-out lines from
 * untouched pixels, so the entry being stored must be the one last composed or stored. The palette
 * functions give the plane combinations their colours.
 */
#include "paint/frames_onion.h"

#include "gfx/blit.h"
#include "gfx/display.h"
#include "gfx/planes.h"
#include "gfx/regs.h"
#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_windows.h"
#include "paint/frames.h"
#include "paint/frames_walk.h"
#include "ui/window.h"
#include "paint/tools.h"
#include "shell/main_loop.h"

// The odd indexes are black, so a line covers the skins beneath it; index 6 repeats index 2, so
// the first skin covers the second.
const PaletteEntry kOnionGrey[8] = {
    {60, 60, 60, 0}, {0, 0, 0, 0}, {32, 32, 32, 0}, {0, 0, 0, 0},
    {44, 44, 44, 0}, {0, 0, 0, 0}, {32, 32, 32, 0}, {0, 0, 0, 0},
};
const PaletteEntry kOnionColour[8] = {
    {60, 60, 60, 0}, {0, 0, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 0},
    {60, 0, 0, 0},   {0, 0, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 0},
};

uint16_t onionColour = 0;

namespace {

const BitMap* picture() { return &editorPicture->bitmap; }
const BitMap* scratch() { return &editorPages[kTextPage]; }

uint16_t plane_bytes() { return uint16_t(planeSize / kRowPitch * kRowPitch); }

uint32_t display_word(pc::FarPtr p, uint16_t i) {
    return uint32_t(pc::peekw(p + i)) | uint32_t(pc::peekw(p + uint16_t(i + 2))) << 16;
}
// Uses the same byte order as display_word, lowest address in the low byte, so that the two words
// can be masked against each other pixel for pixel.
uint32_t buffer_word(const uint8_t* p, uint16_t i) {
    return uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 3]) << 24;
}

// The entry's frame, its planes only, into a page; 0 when the entry holds none.
int show_entry_alone(uint16_t entry, const BitMap* page) {
    if (entry >= exposureSheet.count) return 0;
    FrameRecord& r = frameTable[exposureSheet.entries[entry]];
    if (!r.method) return 0;
    r.method->showAlone(page, &r.data, r.method->page);
    return 1;
}

// With no frame to show, the plane is cleared; otherwise the skin composed for another entry would
// stay on screen.
void skin_from_entry(int16_t entry, uint8_t plane) {
    if (entry != kNoEntry && show_entry_alone(uint16_t(entry), scratch()))
        plane_from_colour1(scratch(), plane);
    else
        gfx_clear_planes(picture()->planes[0], planeSize, 0, uint8_t(1 << plane));
}

void keep_in_scratch(uint8_t plane) {
    gfx_copy_plane(picture()->planes[0], lineScratch + uint32_t(planeSize) * plane, planeSize, plane);
}

}  // namespace

void plane_from_colour1(const BitMap* source, uint8_t plane) {
    pc::FarPtr from = source->planes[0], to = picture()->planes[0];
    gfx_set_map_mask(uint8_t(1 << plane));
    const uint16_t n = plane_bytes();
    for (uint16_t i = 0; i < n; i = uint16_t(i + 4)) {
        gfx_set_read_map(0);
        uint32_t p0 = display_word(from, i);
        gfx_set_read_map(1);
        uint32_t p1 = display_word(from, i);
        gfx_set_read_map(2);
        uint32_t p2 = display_word(from, i);
        // Only colour 1 (binary 001) survives: colour 3 also has its p1 bit set, so ~p1 turns the
        // result to 0.
        pc::pokel(to + i, p0 & ~p1 & ~p2);
    }
    gfx_set_read_map(kReadMapRest);
    gfx_set_map_mask(kMapMaskAll);
}

void onion_compose(uint16_t entry) {
    if (show_entry_alone(entry, scratch()))
        plane_from_colour1(scratch(), 0);
    else
        gfx_clear_planes(picture()->planes[0], planeSize, 0, 1);
    keep_in_scratch(0);

    int16_t previous = entry_previous_different(entry);
    skin_from_entry(previous, 1);
    keep_in_scratch(1);

    if (backgroundMode) {
        for (uint8_t p = 0; p < 3; ++p)
            gfx_copy_plane(backgroundBuffer + uint32_t(planeSize) * p, scratch()->planes[0], planeSize, p);
        // The scratch page is reused for each source, so a skin must be extracted before the next
        // picture is drawn there.
        plane_from_colour1(scratch(), 2);
    } else {
        skin_from_entry(entry_second_previous(entry, previous), 2);
    }
    keep_in_scratch(2);
}

void line_store(uint16_t entry) {
    if (entry >= exposureSheet.count) return;
    FrameRecord& r = frameTable[exposureSheet.entries[entry]];
    if (!r.method) return;
    r.method->showAlone(scratch(), &r.data, r.method->page);

    // Lines drawn become colour 1, colour-1 lines rubbed out become colour 0,
    // and every other pixel keeps the colour it has in the frame.
    pc::FarPtr text = scratch()->planes[0], drawing = picture()->planes[0];
    const uint16_t n = plane_bytes();
    for (uint8_t plane = 0; plane < 3; ++plane) {
        gfx_set_map_mask(uint8_t(1 << plane));
        for (uint16_t i = 0; i < n; i = uint16_t(i + 4)) {
            uint32_t old = buffer_word(lineScratch, i);
            gfx_set_read_map(0);
            uint32_t drawn = display_word(drawing, i);
            gfx_set_read_map(plane);
            // A pixel of colour 5 (101) drawn over gets 1 in plane 0 and 0 in planes 1 and 2,
            // which is colour 1; undrawn, it stays 5. A colour-1 pixel with old set and drawn
            // clear loses its only bit and becomes 0.
            uint32_t t = display_word(text, i) & ~old;
            pc::pokel(text + i, plane == 0 ? t | drawn : t & ~drawn);
        }
    }
    gfx_set_read_map(kReadMapRest);
    gfx_set_map_mask(kMapMaskAll);

    r.size = r.method->store(scratch(), &r.data, r.size, &r.mask, r.method->page);
    movieInUse = 1;
    // The frame's lines are now what the window shows, so a later store
    // measures rubbing out against them and not against the lines first shown.
    keep_in_scratch(0);
}

void onion_palette_load() {
    const PaletteEntry* table = onionColour ? kOnionColour : kOnionGrey;
    for (int k = 0; k < 8; ++k) editorPalette[8 + k] = table[k];
    // Index 4 is plane 2 alone, so display entry 12 becomes (60, 0, 0) while the other entries
    // stay grey.
    if (!onionColour && backgroundMode) editorPalette[8 + kOnionBackgroundEntry] = kOnionColour[kOnionBackgroundEntry];
    editor_palette_load();
}

void onion_colour_toggle() {
    onionColour = uint16_t(!onionColour);
    onion_palette_load();
}

void library_line_test_view() {
    pc::FarPtr surface = picture()->planes[0];
    // Mask 0x08 is plane 3, which moves the pixels to display entries 8-15; with planes 1 and 2
    // cleared by 0x06, only entries 8 (paper) and 9 (lines) can appear.
    gfx_set_planes(surface, planeSize, 0, 0x08);
    gfx_clear_planes(surface, planeSize, 0, 0x06);
    plane_from_colour1(&libraryPage, 0);
}
