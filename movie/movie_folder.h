// A movie on disk: a folder NAME.SXM holding the exposure sheet NAME.xsh,
// the background NAME.bkg and one picture NAMEn.pic for every frame the
// sheet uses. The folder is reached through the file requester's drive,
// directory and name fields.
#pragma once
#include <cstdint>

#include "files/requester_state.h"

struct StorageMethod;

// The directory the requester showed before a movie folder was entered;
// the load/save flow puts it back into the requester afterwards.
extern char returnDirectory[kRequesterFieldSize];

// A new filter empties the name and has the directory listed afresh.
// Returns 1.
int requester_set_filter(const char* extension);

// After a movie has been chosen: the current directory becomes the one the
// requester shows, the directory field becomes the movie folder and
// moviePath (a buffer of sizeof ExposureSheet::moviePath) the folder's
// base name. In files mode only moviePath is built. 0 when the folder's
// name or the path does not fit its field: the directory field and
// moviePath are then left as they were, for the caller to report.
int movie_folder_enter(RequesterState* state, char* moviePath);

// The sheet, the background and the frames of the movie at moviePath; a
// sheet without entries gives a movie of its background alone. Once the
// sheet has opened, nothing of the movie in hand stays: a background that
// cannot be read leaves a blank one. 1 on success; on failure the sheet
// keeps the entries whose frames were loaded. Failures have been shown,
// and a picture's is also named on the terminal (pc::host_notice).
uint16_t movie_load();
uint16_t frames_load_all();
uint16_t background_load();
// Reads frame picture NAME<number>.pic into the player's page on show and
// gives it a store; null after the alert.
StorageMethod* frame_load(uint8_t planes, const char* number, uint16_t index);

// Writes the sheet, the background and every frame in use into the movie
// folder. 0, or the picture writer's error number; either way the failure
// has been shown. The files on disk change only when all are written.
uint16_t movie_save();
// Whether the last movie_save put every file in place (0 is also the
// answer of a save that failed with an alert).
bool movie_saved_whole();

// Free bytes on the drive of the letter (either case), 0 when DOS knows no
// such drive.
uint32_t disk_free_bytes(char letter);
