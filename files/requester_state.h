// The file requester's long-lived record: the drive, directory, name and
// filter fields from which movie and picture paths are built, and the
// sorted list of what the current directory holds. One record lives from
// start-up to exit, so each run of the requester opens where the last left.
#pragma once
#include <cstdint>

constexpr int kRequesterFieldSize = 64;   // each text field, terminator included

// Flag word bits.
constexpr uint16_t kListingComplete = 0x0001;  // the current directory has been read whole
constexpr uint16_t kStateAllocated = 0x0082;   // set by the allocation; start-up clears them

// One line of the list: the node and its text block are taken apart from
// the far heap, so that a listing can run out of memory between the two.
struct EntryNode {
    EntryNode* next;
    uint16_t length;   // of the text block: text length + 2 (terminator and kind)
    char* text;        // the text, its terminator, then the kind byte
};

// Kind bytes, stored after an entry's terminator.
constexpr uint8_t kEntryName = 0;     // a movie, or a file in files mode
constexpr uint8_t kEntryFolder = 1;   // text: 0x02, "> ", the folder's name
constexpr uint8_t kEntryBack = 2;     // text: 0x01, "<--- BACK"

struct RequesterState {
    uint16_t flags;
    uint8_t unused[4];
    char name[kRequesterFieldSize];       // movie or file name without extension
    char filter[kRequesterFieldSize];     // an extension with its dot: ".XSH", ".CLP", ".BKG"
    char directory[kRequesterFieldSize];  // below the drive's root, no leading or trailing '\'
    char drive[kRequesterFieldSize];      // "C:", or "?:" when no drive is known
    uint16_t count;                       // entries in the list
    uint16_t first;                       // entry on the first line
    int16_t selected;                     // -1 for none
    EntryNode* entries;                   // ascending by text
    uint8_t currentDrive;                 // 0 = A
    uint8_t driveCount;                   // logical drives DOS reports
};

// The program's one record, allocated at start-up.
extern RequesterState* requesterState;

// Set when the user confirmed with the save button, cleared with load.
extern int16_t requester_save_mode;
// Set by the paint editor while it asks for a clip or background file:
// plain files matching the filter are listed, and movie folders are
// folders like any other.
extern int16_t requester_files_mode;

// Empty fields and list, flags 0x0082; null when memory ran out.
RequesterState* requester_state_new();
// The entry list, then the record; a null state is let be.
void requester_state_free(RequesterState* state);

// Frees the list's nodes and texts; the list is empty afterwards.
void entry_list_free(RequesterState* state);

// No state, and both modes off (the start of a run).
void requester_globals_init();
