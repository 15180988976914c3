// The span fill. Each word of display memory holds sixteen pixels; in read
// mode 1 a read answers which of them have the seed colour, and in write
// mode 2 one write gives the masked pixels the fill colour in every plane.
// A run is filled in its row, and where runs of the seed colour start in
// the rows above and below is kept on a pending list until taken.
#include "paint/fill.h"

#include "gfx/regs.h"
#include "paint/editor.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "pc/pc.h"
#include "shell/alerts.h"
#include "ui/pointer.h"
#include "ui/window.h"

uint16_t fillPendingLimit = kFillPendingCapacity;

namespace {

constexpr uint16_t kRowBytes = 40;
constexpr uint16_t kLastRowStart = 199 * kRowBytes;

struct Pending {
    uint16_t mask;    // left ends of runs still to fill
    uint16_t offset;  // the word's offset in the surface
};
Pending pending[kFillPendingCapacity];

struct Fill {
    pc::FarPtr surface;
    uint8_t colour;
    uint16_t count;       // entries on the list
    uint16_t seedOffset;
    bool overflow;

    // The sixteen compare bits of a word; bit 15 is its leftmost pixel.
    uint16_t read(uint16_t offset) const {
        return uint16_t(pc::peekb(surface + offset) << 8 | pc::peekb(surface + uint16_t(offset + 1)));
    }

    bool push(uint16_t mask, uint16_t offset) {
        if (count >= fillPendingLimit) {
            overflow = true;
            return false;
        }
        pending[count++] = Pending{mask, offset};
        return true;
    }

    // The masked pixels of the word take the fill colour. Each byte is read
    // just before it is written, so that the latches hold this very byte
    // and the pixels outside the mask keep their colours.
    void write(uint16_t offset, uint16_t mask) const {
        for (int half = 0; half < 2; ++half) {
            uint8_t bits = uint8_t(half ? mask : mask >> 8);
            if (!bits) continue;
            pc::FarPtr at = surface + uint16_t(offset + half);
            gfx_write_gc(kGcBitMask, bits);
            (void)pc::peekb(at);
            pc::pokeb(at, colour);
        }
    }

    // Where runs of the seed colour start in the word of the row above or
    // below, within the span. leftMatches: the pixel left of bit 15 in that row.
    bool mark_starts(uint16_t rowOffset, uint16_t span, uint16_t forcedStart, bool* leftMatches) {
        uint16_t w = read(rowOffset);
        uint16_t leftNeighbours = uint16_t(w >> 1 | (*leftMatches ? 0x8000 : 0));
        uint16_t starts = uint16_t(w & ~leftNeighbours);
        starts = uint16_t(starts | (w & forcedStart));
        starts &= span;
        *leftMatches = (w & 1) != 0;
        if (starts) return push(starts, rowOffset);
        return true;
    }
};

uint16_t highest_bit(uint16_t mask) {
    uint16_t bit = 0x8000;
    while (!(mask & bit)) bit = uint16_t(bit >> 1);
    return bit;
}

// The run of matching pixels from `from` rightwards (from = 0x8000: from
// the word's first pixel).
uint16_t run_from(uint16_t w, uint16_t from) {
    uint16_t mask = 0;
    for (uint16_t t = from; t && (w & t); t = uint16_t(t >> 1)) mask = uint16_t(mask | t);
    return mask;
}

// One span: the run through (bit, offset), filled along its row.
bool fill_span(Fill& f, uint16_t bit, uint16_t offset) {
    uint16_t rowStart = uint16_t(offset - offset % kRowBytes);
    uint16_t rowEnd = uint16_t(rowStart + kRowBytes);
    uint16_t w = f.read(offset);

    // Left to the run's first pixel; whole matching words are passed at once.
    while (true) {
        while (bit != 0x8000 && (w & uint16_t(bit << 1))) bit = uint16_t(bit << 1);
        if (bit != 0x8000 || offset == rowStart) break;
        uint16_t before = f.read(uint16_t(offset - 2));
        if (!(before & 1)) break;
        offset = uint16_t(offset - 2);
        w = before;
        bit = before == 0xFFFF ? 0x8000 : 1;
    }

    uint16_t span = run_from(w, bit);
    bool aboveLeft = false, belowLeft = false;
    bool above = offset >= kRowBytes, below = offset < kLastRowStart;
    // The neighbours left of the span's first word, for the runs that start
    // at its first pixel; the run's own left end always counts as a start.
    if (above && !f.mark_starts(uint16_t(offset - kRowBytes), span, bit, &aboveLeft)) return false;
    if (below && !f.mark_starts(uint16_t(offset + kRowBytes), span, bit, &belowLeft)) return false;
    f.write(offset, span);

    while ((span & 1) && uint16_t(offset + 2) < rowEnd) {
        offset = uint16_t(offset + 2);
        span = run_from(f.read(offset), 0x8000);
        if (!span) break;
        if (above && !f.mark_starts(uint16_t(offset - kRowBytes), span, 0, &aboveLeft)) return false;
        if (below && !f.mark_starts(uint16_t(offset + kRowBytes), span, 0, &belowLeft)) return false;
        f.write(offset, span);
    }
    return true;
}

// The waiting entry nearest the seed (the earliest of equals) is taken next.
Pending take_nearest(Fill& f) {
    uint16_t best = 0;
    int bestDistance = 0x7FFFFFFF;
    for (uint16_t i = 0; i < f.count; ++i) {
        int d = int(pending[i].offset) - int(f.seedOffset);
        if (d < 0) d = -d;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    Pending p = pending[best];
    pending[best] = pending[f.count - 1];
    pending[f.count - 1] = p;
    --f.count;
    return p;
}

uint8_t read_seq(uint8_t index) {
    pc::outp(kSeqPort, index);
    return pc::inp(kSeqPort + 1);
}

}  // namespace

int flood_fill(pc::FarPtr surface, uint8_t depth, uint8_t colour, int16_t x, int16_t y) {
    if (x < 0 || x >= 320 || y < 0 || y >= 200) return 1;
    uint8_t m = uint8_t(0x0F >> (4 - depth));
    uint16_t offset = uint16_t(y * kRowBytes + (x >> 4) * 2);
    uint16_t bit = uint16_t(0x8000 >> (x & 15));

    uint8_t savedMapMask = read_seq(kSeqMapMask);
    uint8_t savedBitMask = gfx_read_gc(kGcBitMask);
    uint8_t savedDontCare = gfx_read_gc(kGcColourDontCare);
    uint8_t savedMode = gfx_read_gc(kGcMode);
    uint8_t savedCompare = gfx_read_gc(kGcColourCompare);
    gfx_set_map_mask(m);
    gfx_write_gc(kGcColourDontCare, m);
    gfx_set_gc_mode(kModeCompareFill);

    Fill f{surface, uint8_t(colour & m), 0, offset, false};
    uint8_t seed = 0;
    for (;; ++seed) {
        gfx_write_gc(kGcColourCompare, seed);
        if (f.read(offset) & bit) break;
        if (seed == m) break;
    }
    if (seed != f.colour) {
        Pending entry{bit, offset};
        while (true) {
            uint16_t b = highest_bit(entry.mask);
            bool ok = true;
            if (entry.mask != b) ok = f.push(uint16_t(entry.mask & ~b), entry.offset);
            if (ok && (f.read(entry.offset) & b)) ok = fill_span(f, b, entry.offset);
            if (!ok || f.count == 0) break;
            entry = take_nearest(f);
        }
    }

    gfx_set_map_mask(savedMapMask);
    gfx_write_gc(kGcBitMask, savedBitMask);
    gfx_write_gc(kGcColourDontCare, savedDontCare);
    gfx_set_gc_mode(savedMode);
    gfx_write_gc(kGcColourCompare, savedCompare);
    return f.overflow ? 0 : 1;
}

int win_flood_fill(Window* window, int16_t x, int16_t y) {
    return flood_fill(window->bitmap.planes[0], window->bitmap.depth, window->pen, x, y);
}

void fill_action(int16_t x, int16_t y) {
    ptr_hide();
    int done = win_flood_fill(editorPicture, x, y);
    ptr_show();
    if (!done) editor_alert(kAlertFillMemory);
}
