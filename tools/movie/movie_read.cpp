/*
 * Loads the chosen movie into the global frame table and records in a MovieReport what was found
 * and which alerts came up. read_movie goes from sheet to background to frames, handing each
 * loaded picture to keep_frame. Alerts come from the machine's log, which is drained after a
 * failure so that each one is tied to its picture.
 */
#include "tools/movie/movie_read.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/movie_folder.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "player/player.h"
#include "shell/alerts.h"
#include "shell/geometry.h"

namespace movietool {

namespace {

// Drains the log but returns only the first alert, or 0 if there was none; later ones are dropped.
uint16_t first_alert(MovieMachine& machine) {
    std::vector<uint16_t> alerts = machine.take_alerts();
    return alerts.empty() ? 0 : alerts.front();
}

}  // namespace

void read_movie(MovieMachine& machine, bool everything, MovieReport* report) {
    ExposureSheet& s = exposureSheet;
    *report = MovieReport{};
    // Discards alerts left from earlier work, which would otherwise be blamed on this sheet.
    machine.take_alerts();
    s.sheetOpened = 0;
    uint16_t read = sheet_read(s.moviePath);
    report->sheetOpened = s.sheetOpened != 0;
    report->sheetAlert = read ? 0 : first_alert(machine);
    if (!report->sheetOpened) return;
    // The player takes its speed from the slider the sheet set.
    speed_from_main_knob();
    report->knob = mainKnob;
    report->speed = speed;
    report->entries = s.count;
    if (!read && !everything) return;

    if (!background_load()) {
        // A check carries on with a zeroed background in place of the one that failed.
        std::memset(backgroundBuffer, 0, frameSize);
        report->alerts.push_back({0, first_alert(machine)});
        if (!everything) return;
    }
    std::vector<bool> failed(kFrameRecords);
    for (uint16_t i = 0; i < s.count; ++i) {
        uint16_t f = s.entries[i];
        // A blank exposure has no picture: it shows the background.
        if (f == 0) {
            ++report->blanks;
            continue;
        }
        FrameRecord& r = frameTable[f];
        // Expects use counts of zero at the start. Entries 3, 0, 3 read frame 3 once, count one
        // blank and leave its useCount at 2; had it failed, it would be tried and reported once
        // and stay at 0.
        if (r.useCount == 0 && !failed[f]) {
            report->frames.push_back(f);
            char number[8];
            std::snprintf(number, sizeof number, "%u", unsigned(f));
            StorageMethod* method = frame_load(numPlanes, number, i);
            if (!method) {
                report->alerts.push_back({f, first_alert(machine)});
                if (!everything) return;
                failed[f] = true;
                continue;
            }
            keep_frame(f, method, &framePages[display_page]);
        }
        if (!failed[f]) ++r.useCount;
    }
    // The frames share one set of colours: those of the last frame read.
    palette_from_map(0);
}

// Leaves useCount to the caller. The store receives data and mask by address and may replace them,
// and its return value becomes the final size.
void keep_frame(uint16_t frame, StorageMethod* method, const BitMap* page) {
    FrameRecord& r = frameTable[frame];
    r.data = method->buffer;
    r.mask = r.data ? reinterpret_cast<uintptr_t>(r.data + frameSize) : kMaskInPair;
    r.method = method;
    r.size = frameSize;
    r.size = method->store(page, &r.data, r.size, &r.mask, method->page);
}

namespace {

std::string upper(std::string name) {
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

// Movie "walk" gives WALK.BKG for 0 and WALK12.PIC for frame 12.
std::string picture_name(const std::string& movie, uint16_t frame) {
    return frame == 0 ? upper(movie) + ".BKG" : upper(movie) + std::to_string(frame) + ".PIC";
}

std::string sheet_name(const std::string& movie) { return upper(movie) + ".XSH"; }

// Numbers past the end of the table get a general text instead of reading beyond it.
std::string alert_text(uint16_t alert) { return alert < kErrorTextCount ? kErrorTexts[alert] : "damaged."; }

}  // namespace movietool
