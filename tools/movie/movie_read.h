// Reading a movie folder as the program loads one: the sheet, the
// background, then each frame the sheet shows, read once however often it
// is exposed, into the program's frame store. Every alert the program
// would show on the way is kept with the picture that raised it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/movie/movie_machine.h"

struct BitMap;
struct StorageMethod;

namespace movietool {

struct PictureAlert {
    uint16_t frame;  // 0 for the background
    uint16_t alert;
};

struct MovieReport {
    bool sheetOpened = false;   // the sheet file was there
    uint16_t sheetAlert = 0;    // what reading it showed, 0 for nothing
    uint16_t entries = 0, blanks = 0;
    std::vector<uint16_t> frames;  // the frames the sheet shows, in the order they are read
    uint16_t knob = 0;             // the speed slider's position saved with the sheet
    float speed = 0;               // exposures per player pass at that position
    std::vector<PictureAlert> alerts;
    bool whole() const { return sheetOpened && sheetAlert == 0 && alerts.empty(); }
};

// Reads the chosen movie. With everything set, every frame is tried even
// after one has failed (as a check wants); without, reading stops at the
// first failure, as the program's loading does.
void read_movie(MovieMachine& machine, bool everything, MovieReport* report);

// Gives the frame the store `method` and puts the picture on `page` into
// it, as the program keeps a frame it has read or taken.
void keep_frame(uint16_t frame, StorageMethod* method, const BitMap* page);

// The file name of a frame's picture (the background's for 0), as DOS
// shows it in the folder.
std::string picture_name(const std::string& movie, uint16_t frame);
std::string sheet_name(const std::string& movie);

// The program's text of an alert.
std::string alert_text(uint16_t alert);

}  // namespace movietool
