// Naming the movie folder and its files from the file requester's fields.
#include <cstdio>
#include <cstring>

#include "files/paths.h"
#include "movie/movie_folder.h"
#include "movie/sheet.h"
#include "pc/pc.h"

char returnDirectory[kRequesterFieldSize];

namespace {

void copy_field(char* field, const char* text) {
    std::snprintf(field, kRequesterFieldSize, "%s", text);
}

}  // namespace

int requester_set_filter(const char* extension) {
    RequesterState* s = requesterState;
    if (!s || std::strcmp(s->filter, extension) == 0) return 1;
    copy_field(s->filter, extension);
    s->name[0] = '\0';
    s->flags = uint16_t(s->flags & ~kListingComplete);
    return 1;
}

int movie_folder_enter(RequesterState* state, char* moviePath) {
    char shown[kRequesterFieldSize];
    std::memcpy(shown, state->directory, sizeof shown);
    if (!requester_files_mode) {
        copy_field(returnDirectory, state->directory);
        char here[2 * kRequesterFieldSize + 2];
        std::snprintf(here, sizeof here, "%s\\%s", state->drive, state->directory);
        pc::dos_chdir(here);
        // The folder's name must fit the field whole: a name cut short could
        // lead to another folder, where the movie would be read or written.
        char folder[kRequesterFieldSize];
        int n = std::snprintf(folder, sizeof folder, "%s%s%s.SXM", state->directory,
                              state->directory[0] ? "\\" : "", state->name);
        if (n < 0 || size_t(n) >= sizeof folder) return 0;
        std::memcpy(state->directory, folder, sizeof folder);
    }
    // Built aside, so that a path that does not fit leaves the movie's own
    // path as it was.
    char path[sizeof exposureSheet.moviePath];
    if (!build_path(state, path, sizeof path)) {
        std::memcpy(state->directory, shown, sizeof shown);
        return 0;
    }
    std::memcpy(moviePath, path, sizeof path);
    return 1;
}

uint32_t disk_free_bytes(char letter) {
    char up = letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
    pc::DosDiskFree df{};
    if (pc::dos_getdiskfree(unsigned(up - 'A' + 1), &df) != 0) return 0;
    return uint32_t(df.avail_clusters) * df.sectors_per_cluster * df.bytes_per_sector;
}
