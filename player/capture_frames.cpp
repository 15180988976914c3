// New frames made by the capture screen, and the state it keeps between
// openings.
#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "player/capture.h"
#include "shell/alerts.h"

// Holds the capture screen's settings and adds blank frames to the exposure sheet. new_frame_at
// passes its checks and gets its storage before it changes the sheet, so a refused frame leaves
// sheet and frame table as they were.
uint16_t capture_position = 0;
uint8_t capture_depth = 3;
uint8_t capture_level = 7;
uint16_t capture_slider_value = 0x7FFF;
BitMap captureGrabPage{};

void capture_init() {
    capture_position = 0;
    capture_depth = 3;
    capture_level = 7;
    capture_slider_value = 0x7FFF;
    captureGrabPage = BitMap{};
}

uint16_t new_frame_at(uint16_t position) {
    ExposureSheet& s = exposureSheet;
    if (s.count >= kSheetEntries) {
        s.count = kSheetEntries;
        show_error_alert_capture(kAlertSheetOverflow);
        return 0;
    }
    StorageMethod* store = storage_new(kFrameStoreBytes);
    if (!store) {
        show_error_alert_capture(kAlertNoMemory);
        return 0;
    }
    // Frame numbers are limited separately from sheet entries; the storage just obtained must be
    // given back here.
    if (s.highestFrame >= kSheetEntries) {
        storage_free(store);
        show_error_alert_capture(kAlertSheetOverflow);
        return 0;
    }
    s.highestFrame = uint16_t(s.highestFrame + 1);
    // Only at the append place does the sheet grow; at an earlier position the entry there is
    // replaced.
    if (position == s.count) s.count = uint16_t(s.count + 1);
    s.entries[position] = s.highestFrame;

    FrameRecord& r = frameTable[s.highestFrame];
    r.useCount = uint16_t(r.useCount + 1);
    r.method = store;
    r.data = store->buffer;
    // The mask follows the picture in the same buffer, frameSize bytes in.
    r.mask = store->buffer ? reinterpret_cast<uintptr_t>(store->buffer + frameSize) : kMaskInPair;
    r.size = frameSize;
    // A new frame is all colour 0, every pixel showing the background.
    store->fill(reinterpret_cast<uintptr_t>(r.data), 0, frameSize, store->page);
    store->fill(r.mask, 0xFF, planeSize, store->page);
    return 1;
}
