// The file requester as the paint editor uses it: a clip or background
// picture to load, chosen among the files with one extension, with no
// save button; and the file's name built from the requester's fields.
#pragma once
#include <cstddef>
#include <cstdint>

struct RequesterState;

// From open to close the requester lists the plain files ending in
// filter (".CLP" or ".BKG") besides the folders, offers no save button,
// and an alert gives the screen back to the editor's picture. Close puts
// the filter, the movie listing and the save button back.
void editor_file_dialog_open(const char* filter);
void editor_file_dialog_close();

// out = drive\directory\name.extension (drive\name.extension at the
// drive's root), at most outSize - 1 characters. 0, with out emptied,
// when the name is empty, holds a character that would lead to another
// folder or drive ('\', ':', '?'), or the whole name does not fit.
int editor_file_path(const RequesterState* state, const char* extension, char* out, size_t outSize);
