// Loading a whole movie: the sheet, then the background, then every frame
// the sheet shows, each read once however often it is exposed. A sheet
// without entries is a movie of its background alone.
#include <cstdio>
#include <cstring>

#include "gfx/blit.h"
#include "gfx/storage.h"
#include "iff/picture.h"
#include "movie/busy_pointer.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/movie_folder.h"
#include "movie/sheet.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "pc/pc.h"
#include "shell/alerts.h"
#include "shell/geometry.h"
#include "shell/list_display.h"
#include "ui/pointer.h"

namespace {

// Room for the drive, directory and name fields whole, a number and an extension.
constexpr size_t kReadNameSize = 4 * kRequesterFieldSize;

// "drive\directory\name<suffix>.ext": how the movie's pictures are read.
void read_name(char* out, const char* suffix, const char* extension) {
    const RequesterState* s = requesterState;
    std::snprintf(out, kReadNameSize, "%s\\%s\\%s%s.%s", s->drive, s->directory, s->name, suffix, extension);
}

BitMap* page_on_show() { return &framePages[display_page]; }

bool wrong_size(const PictureHeader* h) { return h->w != screenWidth || h->h < screenHeight; }

void clear_background() {
    if (backgroundBuffer) std::memset(backgroundBuffer, 0, frameSize);
}

// The sheet ends before entry `count`; what follows is no longer part of it.
void sheet_cut_at(uint16_t count) {
    ExposureSheet& s = exposureSheet;
    s.count = count;
    for (uint16_t i = count; i < kSheetEntries; ++i) s.entries[i] = 0;
}

// The alerts name no file. As one opens, the terminal is told which picture
// it is about, where that lies on the host, what was wrong with it and what
// the load makes of it, so that the user can go and mend it.
class PictureNotice : public AlertWatch {
public:
    PictureNotice(const char* dosName, const char* outcome) : dosName_(dosName), outcome_(outcome) {}
    void raised(uint16_t number) override {
        if (told_) return;
        told_ = true;
        char host[512];
        int there = pc::dos_host_path(dosName_, host, sizeof host);
        // As DOS shows its names: in upper case, whatever was typed.
        char shown[kReadNameSize];
        size_t i = 0;
        for (; dosName_[i] && i + 1 < sizeof shown; ++i)
            shown[i] = dosName_[i] >= 'a' && dosName_[i] <= 'z' ? char(dosName_[i] - 'a' + 'A') : dosName_[i];
        shown[i] = '\0';
        const char* file = std::strrchr(shown, '\\');
        char line[2048];
        std::snprintf(line, sizeof line, "%s %s: %s, on the host %s (\"%s\"); %s", file ? file + 1 : shown,
                      trouble(number, there == 1), shown, there < 0 ? "(no folder)" : host, kErrorTexts[number],
                      outcome_);
        pc::host_notice(line);
    }

private:
    static const char* trouble(uint16_t alert, bool there) {
        switch (alert) {
            case kAlertNoPicture: return there ? "cannot be read" : "is missing";
            case kAlertBadIff: return "is damaged";
            case kAlertWrongSize: return "has the wrong size";
            case kAlertWrongColours: return "has the wrong number of colours";
            case kAlertNoMemoryForPicture: return "does not fit in memory";
            default: return "cannot be loaded";
        }
    }
    const char* dosName_;
    const char* outcome_;
    bool told_ = false;
};

// The frames share one set of colours: those of the last frame that loaded
// whole. A picture that failed part way has left its own colour map in the
// header, so each good frame's map is kept aside.
class FrameColours {
public:
    void keep() {
        std::memcpy(map_, pictureHeader.colorMap, sizeof map_);
        kept_ = true;
    }
    // Into the working palette; with no frame loaded it stays as it was.
    void take() const {
        if (!kept_) return;
        std::memcpy(pictureHeader.colorMap, map_, sizeof map_);
        palette_from_map(0);
    }

private:
    uint8_t map_[3 * 8] = {};
    bool kept_ = false;
};

}  // namespace

uint16_t movie_load() {
    ExposureSheet& s = exposureSheet;
    // No movie path (its folder's name did not fit): nothing to read.
    if (!s.moviePath[0]) {
        show_error_alert(kAlertFileNotFound);
        return 0;
    }
    s.sheetOpened = 0;
    uint16_t read = sheet_read(s.moviePath);
    // A sheet that did not open leaves the movie in memory as it was.
    if (!read && !s.sheetOpened) return 0;
    // A sheet file that ends early keeps the entries before the damage;
    // they are loaded like any other, so none of them is left without its
    // frame, but the load still counts as failed. With no entries at all
    // the background is still the movie's own: the old movie's frames went
    // with its sheet, and its background goes too.
    list_area_clear();
    list_redraw();
    busy_pointer_on();
    if (frames_load_all() && read) {
        busy_pointer_off();
        return 1;
    }
    if (s.count != 0) {
        sheet_show_position(0);
        scrollbar_update();
        list_area_clear();
        list_redraw();
    }
    busy_pointer_off();
    return 0;
}

uint16_t frames_load_all() {
    ExposureSheet& s = exposureSheet;
    if (lineScratch) std::memset(lineScratch, 0, uint32_t(planeSize) * 3);
    {
        char name[kReadNameSize];
        read_name(name, "", "BKG");
        PictureNotice notice(name, "the background is left blank");
        if (!background_load()) clear_background();
    }
    FrameColours colours;

    for (uint16_t i = 0; i < s.count; ++i) {
        uint16_t f = s.entries[i];
        // A blank exposure has no picture of its own: the background shows.
        if (f == 0) continue;
        FrameRecord& r = frameTable[f];
        if (r.useCount == 0) {
            char number[8];
            std::snprintf(number, sizeof number, "%u", unsigned(f));
            char name[kReadNameSize], outcome[80];
            read_name(name, number, "PIC");
            if (i == 0)
                std::snprintf(outcome, sizeof outcome, "the load stops there: the sheet keeps no entries");
            else
                std::snprintf(outcome, sizeof outcome, "the load stops there: the sheet keeps the %u %s before it",
                              unsigned(i), i == 1 ? "entry" : "entries");
            PictureNotice notice(name, outcome);
            StorageMethod* method = frame_load(numPlanes, number, i);
            if (!method) {
                sheet_cut_at(i);
                colours.take();
                return 0;
            }
            colours.keep();
            ptr_hide();
            r.data = method->buffer;
            r.mask = r.data ? reinterpret_cast<uintptr_t>(r.data + frameSize) : kMaskInPair;
            r.method = method;
            r.size = frameSize;
            r.size = method->store(page_on_show(), &r.data, r.size, &r.mask, method->page);
            ptr_show();
        }
        ++r.useCount;
    }
    colours.take();
    return 1;
}

StorageMethod* frame_load(uint8_t planes, const char* number, uint16_t) {
    char name[kReadNameSize];
    read_name(name, number, "PIC");
    PictureHeader* h = read_picture(name, 1, page_on_show(), planes);
    if (!h) {
        list_area_clear();
        scrollbar_update();
        list_redraw();
        return nullptr;
    }
    if (wrong_size(h)) {
        show_error_alert(kAlertWrongSize);
        return nullptr;
    }
    if (h->nPlanes != planes) {
        show_error_alert(kAlertWrongColours);
        return nullptr;
    }
    if (!read_picture(name, 0, page_on_show(), planes)) return nullptr;
    StorageMethod* method = storage_new(frameSize + planeSize);
    if (!method) show_error_alert(kAlertNoMemoryForPicture);
    return method;
}

uint16_t background_load() {
    char name[kReadNameSize];
    read_name(name, "", "BKG");
    BitMap* page = &framePages[kPicturePage];
    PictureHeader* h = read_picture(name, 1, page, numPlanes);
    if (!h) return 0;
    if (wrong_size(h)) {
        show_error_alert(kAlertWrongSize);
        return 0;
    }
    if (h->nPlanes != 3) {
        show_error_alert(kAlertWrongColours);
        return 0;
    }
    palette_from_map(1);
    if (!read_picture(name, 0, page, numPlanes)) {
        clear_background();
        return 0;
    }
    if (!backgroundBuffer) return 1;
    ptr_hide();
    for (uint8_t p = 0; p < numPlanes; ++p)
        gfx_copy_plane(page->planes[0], backgroundBuffer + planeOffsets[p], planeSize, p);
    ptr_show();
    return 1;
}
