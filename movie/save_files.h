// The files of one save, each written under a temporary name in the movie's
// folder and put in place only when every one of them has been written
// whole and closed. A save that fails removes its temporaries and leaves
// the movie on disk as it was.
#pragma once
#include <cstddef>

// A new save with no files yet.
void save_files_begin();
// The temporary name under which `final` is to be written, into out; the
// pair is remembered (even before anything is written, so a file cut short
// is removed too). False when the name does not fit or too many files.
bool save_file_temporary(const char* final, char* out, size_t size);
// Every temporary removed.
void save_files_discard();
// Each old file removed and its temporary renamed in its place, in the
// order they were written. False when one could not be put in place; the
// temporaries not yet in place are removed.
bool save_files_commit();
