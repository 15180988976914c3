// Saving a whole movie into its folder: the sheet, the background, then the
// frames the sheet uses, in frame-number order. Frames are written with the
// working palette's frame colours, the background with its own. Every file
// is written under a temporary name and put in place once all of them are
// whole, so a save that fails (a full disk, a write refused part-way)
// leaves the movie that was on disk as it was.
#include <cstdio>

#include "gfx/blit.h"
#include "gfx/storage.h"
#include "iff/picture.h"
#include "movie/busy_pointer.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/movie_folder.h"
#include "movie/save_files.h"
#include "movie/sheet.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "shell/alerts.h"
#include "shell/geometry.h"
#include "ui/pointer.h"

namespace {

// Room for moviePath, a frame number and an extension.
constexpr size_t kWriteNameSize = sizeof(ExposureSheet::moviePath) + 8;

bool room_for_a_frame() { return disk_free_bytes(requesterState->drive[0]) >= frameSize; }

uint16_t largest_entry() {
    const ExposureSheet& s = exposureSheet;
    uint16_t largest = 0;
    for (uint16_t i = 0; i < s.count; ++i)
        if (s.entries[i] > largest) largest = s.entries[i];
    return largest;
}

// Whether the last save put every file in place.
bool savedWhole = false;

// The picture page written out to become `name`; 0 or the writer's error number.
uint16_t write_picture_page(const char* name) {
    char temporary[kWriteNameSize];
    if (!save_file_temporary(name, temporary, sizeof temporary)) return kAlertSaving;
    pictureHeader.bitmap.planes[0] = framePages[kPicturePage].planes[0];
    return write_picture(temporary, &pictureHeader);
}

// The sheet file written to become moviePath + ".xsh".
bool write_sheet(const char* moviePath) {
    char name[kWriteNameSize], temporary[kWriteNameSize];
    int n = std::snprintf(name, sizeof name, "%s.xsh", moviePath);
    return n > 0 && size_t(n) < sizeof name && save_file_temporary(name, temporary, sizeof temporary) &&
           sheet_write_file(temporary);
}

// The temporaries gone, the arrow back, then the alert; returns `result`.
uint16_t end_with_alert(uint16_t alert, uint16_t result) {
    save_files_discard();
    busy_pointer_off();
    show_error_alert(alert);
    return result;
}

}  // namespace

uint16_t movie_save() {
    const ExposureSheet& s = exposureSheet;
    char name[kWriteNameSize];
    busy_pointer_on();
    uint16_t error = kAlertSaving;
    savedWhole = false;
    save_files_begin();

    // No movie path (its folder's name did not fit) writes nothing anywhere.
    if (!s.moviePath[0] || !write_sheet(s.moviePath)) return end_with_alert(error, 0);
    if (!room_for_a_frame()) return end_with_alert(kAlertDiskFull, 0);

    palette_to_map(1);
    const BitMap& page = framePages[kPicturePage];
    if (backgroundBuffer) {
        ptr_hide();
        for (uint8_t p = 0; p < numPlanes; ++p)
            gfx_copy_plane(backgroundBuffer + planeOffsets[p], page.planes[0], planeSize, p);
        ptr_show();
    }
    std::snprintf(name, sizeof name, "%s.bkg", s.moviePath);
    if ((error = write_picture_page(name)) != 0) return end_with_alert(error, error);

    uint16_t last = largest_entry();
    for (uint16_t j = 1; j <= last && j < kFrameRecords; ++j) {
        FrameRecord& r = frameTable[j];
        if (r.useCount == 0) continue;
        if (!room_for_a_frame()) return end_with_alert(kAlertDiskFull, 0);
        palette_to_map(0);
        ptr_hide();
        r.method->showAlone(&page, &r.data, r.method->page);
        ptr_show();
        int length = std::snprintf(name, sizeof name, "%s%u.pic", s.moviePath, unsigned(j));
        if (length < 0 || size_t(length) >= sizeof name) return end_with_alert(kAlertSaving, 0);
        if ((error = write_picture_page(name)) != 0) return end_with_alert(error, error);
    }
    if (!save_files_commit()) return end_with_alert(kAlertSaving, 0);
    savedWhole = true;
    busy_pointer_off();
    return 0;
}

bool movie_saved_whole() { return savedWhole; }
