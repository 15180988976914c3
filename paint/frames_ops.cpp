// The frame of an exposure-sheet entry shown in and stored from the
// picture window, blank frames made for new entries, and the background
// stored when the editor leaves it.
#include <cstring>

#include "gfx/blit.h"
#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/frames.h"
#include "paint/tools.h"
#include "shell/geometry.h"
#include "shell/main_loop.h"
#include "ui/window.h"

namespace {

FrameRecord* record_of(uint16_t entry) {
    const ExposureSheet& s = exposureSheet;
    if (entry >= s.count) return nullptr;
    uint16_t frame = s.entries[entry];
    // A blank entry has no picture to show or to keep.
    if (frame == 0 || frame >= kFrameRecords || !frameTable[frame].method) return nullptr;
    return &frameTable[frame];
}

}  // namespace

void frame_show(uint16_t entry) {
    // Another picture: the colours a loaded background brought are no
    // longer undone with it.
    editor.paletteUndoPending = 0;
    if (editor.lineTestMode) {
        onion_compose(entry);
        return;
    }
    FrameRecord* r = record_of(entry);
    if (!r) return;
    r->method->showAlone(&editorPicture->bitmap, &r->data, r->method->page);
}

void frame_store(uint16_t entry) {
    if (editor.lineTestMode) {
        // Display colours 8-15 are the onion skins' now, not the movie's.
        line_store(entry);
        return;
    }
    std::memcpy(workingPalette, editorPalette + 8, 8 * sizeof(PaletteEntry));
    FrameRecord* r = record_of(entry);
    if (!r) return;
    r->size = r->method->store(&editorPicture->bitmap, &r->data, r->size, &r->mask, r->method->page);
    movieInUse = 1;
}

uint16_t frame_new() {
    ExposureSheet& s = exposureSheet;
    uint16_t at = editor.currentEntry;
    bool blank = at < s.count && s.entries[at] == 0;
    // A blank entry is filled in place; otherwise the sheet grows by one.
    if (!blank && s.count >= kSheetEntries) {
        s.count = kSheetEntries;
        return 0;
    }
    StorageMethod* store = storage_new(frameSize + planeSize);
    if (!store) return 0;
    // Numbers are never handed out twice: a number whose last exposure was
    // deleted may still name a stored frame.
    if (s.highestFrame >= kSheetEntries) {
        storage_free(store);
        return 0;
    }
    uint16_t n = uint16_t(s.highestFrame + 1);
    s.highestFrame = n;

    if (!blank) {
        if (at < s.count && s.entries[at] != 0) ++at;
        for (uint16_t i = s.count; i > at; --i) s.entries[i] = s.entries[i - 1];
        s.count = uint16_t(s.count + 1);
    }
    s.entries[at] = n;
    editor.currentEntry = at;
    editor.paletteUndoPending = 0;

    FrameRecord& r = frameTable[n];
    r.data = store->buffer;
    r.mask = store->buffer ? reinterpret_cast<uintptr_t>(store->buffer + frameSize) : kMaskInPair;
    r.useCount = uint16_t(r.useCount + 1);
    r.method = store;
    r.size = uint32_t(planeSize) * 3;
    store->fill(reinterpret_cast<uintptr_t>(r.data), 0, frameSize, store->page);
    store->fill(r.mask, 0xFF, planeSize, store->page);
    movieInUse = 1;
    return 1;
}

void background_store() {
    editor.paletteUndoPending = 0;
    std::memcpy(workingPalette + 8, editorPalette + 8, 8 * sizeof(PaletteEntry));
    std::memcpy(editorPalette + 8, workingPalette, 8 * sizeof(PaletteEntry));
    for (uint8_t p = 0; p < numPlanes; ++p)
        gfx_copy_plane(editorPicture->bitmap.planes[0], backgroundBuffer + planeOffsets[p], planeSize, p);
    movieInUse = 1;
}
