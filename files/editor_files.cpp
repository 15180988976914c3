/*
 * Lends the shared requester to the paint editor for picking a file to load, then hands it back.
 * Open and close form a pair around one run: the earlier filter waits in keptFilter meanwhile, so
 * a second open before the close would overwrite it with the editor's own. The path builder
 * touches none of this and works from the state it is given.
 */
#include "files/editor_files.h"

#include <cstdio>
#include <cstring>

#include "files/file_requester.h"
#include "files/requester_state.h"
#include "paint/editor_windows.h"

namespace {

// The filter the movie requester had, given back at close.
char keptFilter[kRequesterFieldSize];

void set_filter(const char* filter) {
    if (!requesterState) return;
    std::snprintf(requesterState->filter, sizeof requesterState->filter, "%s", filter);
    // A listing made with another filter is no longer the one wanted.
    requesterState->flags = uint16_t(requesterState->flags & ~kListingComplete);
}

}  // namespace

void editor_file_dialog_open(const char* filter) {
    if (requesterState) std::memcpy(keptFilter, requesterState->filter, sizeof keptFilter);
    keptFilter[sizeof keptFilter - 1] = '\0';
    set_filter(filter);
    requester_files_mode = 1;
    requester_show_save(0);
    editorFileDialog = 1;
}

void editor_file_dialog_close() {
    editorFileDialog = 0;
    requester_show_save(1);
    requester_files_mode = 0;
    set_filter(keptFilter);
}

int editor_file_path(const RequesterState* state, const char* extension, char* out, size_t outSize) {
    if (!out || outSize == 0) return 0;
    out[0] = '\0';
    if (!state || !state->name[0] || std::strpbrk(state->name, "\\:?")) return 0;
    int n = state->directory[0]
                ? std::snprintf(out, outSize, "%s\\%s\\%s.%s", state->drive, state->directory, state->name, extension)
                : std::snprintf(out, outSize, "%s\\%s.%s", state->drive, state->name, extension);
    // snprintf returns the length it wanted to write, so n equal to outSize already means the last
    // character was lost.
    if (n < 0 || size_t(n) >= outSize) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}
