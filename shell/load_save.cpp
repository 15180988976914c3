// The filing cabinet: a movie chosen in the file requester, then loaded
// from its folder or saved into it. Whatever happens, the requester shows
// the directory it showed before the movie's folder was entered.
#include <cstdio>
#include <cstring>

#include "files/file_requester.h"
#include "files/requester_state.h"
#include "movie/movie_folder.h"
#include "movie/sheet.h"
#include "pc/pc.h"
#include "shell/alerts.h"
#include "shell/list_display.h"
#include "shell/main_entries.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "ui/window.h"

namespace {

constexpr int16_t kOverwriteQuestionX = 158, kOverwriteQuestionY = 58;

// Back to the directory the requester showed.
void return_to_shown_directory(RequesterState* s) {
    std::memcpy(s->directory, returnDirectory, sizeof s->directory);
    char path[2 * kRequesterFieldSize + 2];
    std::snprintf(path, sizeof path, "%s\\%s", s->drive, s->directory);
    pc::dos_chdir(path);
}

// 0 when the folder can neither be made nor entered (the user has been
// told), else 1 with *go set when saving into it may go ahead and *made
// when the folder is new.
int save_folder_ready(RequesterState* s, const char* folder, int* go, int* made) {
    *go = 1;
    *made = pc::dos_mkdir(folder) == 0;
    if (*made) return 1;
    if (pc::dos_chdir(folder) != 0) {
        s->name[0] = '\0';
        return_to_shown_directory(s);
        show_error_alert(kAlertSaving);
        return 0;
    }
    *go = ask_yes_no(mainWindow, kOverwriteQuestionX, kOverwriteQuestionY);
    return 1;
}

}  // namespace

void movie_load_save(Gadget* gadget, uint32_t msgClass) {
    RequesterState* s = requesterState;
    requester_set_filter(".XSH");
    if (!file_requester_run(s, mainWindow)) return;

    char here[kRequesterFieldSize];
    if (pc::dos_getcurdir(0, here) != 0) {
        show_error_alert(kAlertDiskAccess);
        return;
    }
    if (!movie_folder_enter(s, exposureSheet.moviePath)) {
        // The movie's path does not fit its field: nothing can be read or
        // written there. The name stays, for the user to shorten.
        show_error_alert(requester_save_mode ? kAlertSaving : kAlertFileNotFound);
        return_to_shown_directory(s);
        return;
    }

    if (requester_save_mode) {
        int go, made;
        char folder[kRequesterFieldSize + 5];
        std::snprintf(folder, sizeof folder, "%s.SXM", s->name);
        if (!save_folder_ready(s, folder, &go, &made)) return;
        if (go) {
            movie_save();
            // A new folder that could not be filled whole is no movie: it
            // goes again (the save has removed what it wrote).
            if (made && !movie_saved_whole()) pc::dos_rmdir(folder);
            list_redraw();
        }
    } else if (exposureSheet.count == 0 || ask_yes_no(mainWindow, kOverwriteQuestionX, kOverwriteQuestionY)) {
        exposureSheet.sheetOpened = 0;
        movie_load();
        if (exposureSheet.sheetOpened && exposureSheet.count >= 1) main_enter_player(gadget, msgClass);
        win_mark_active(mainWindow);
        movieInUse = 1;
    }
    return_to_shown_directory(s);
}
