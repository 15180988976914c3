#include "tools/movie/movie_machine.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

#include "ems/ems.h"
#include "files/requester_state.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/movie_folder.h"
#include "movie/sheet.h"
#include "paint/editor_buffers.h"
#include "pc/pc.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "shell/exit.h"
#include "shell/program_stages.h"
#include "ui/pointer.h"

namespace fs = std::filesystem;

namespace movietool {

namespace {

constexpr char kMovieDrive[] = "D:";

// The program's start-up as far as movies need it: everything but the
// control panels (with no strip to open in, an alert is only logged, where
// the program would wait for its OK), the title and the main loop.
void up() {
    program_power_on();
    startup_input();
    if (!frame_store_init()) exit_program(2);
    startup_picture_defaults();
    startup_main_window();
    startup_editor();
    startup_requester();
    ems_init();
    // Nobody points at anything here: the pointer stays hidden for good.
    ptr_hide();
    main_screen_draw();
}

}  // namespace

MovieMachine::MovieMachine(const fs::path& folder) : standin({{'D', folder.string()}}) {
    // Up to the point the standin left it (mode 0Dh, picture header,
    // pointer hidden): the rest of the program's start-up.
    try {
        up();
    } catch (const pc::Halt&) {
        throw std::runtime_error("the program's start-up failed");
    }
    standin.take_alerts();
}

MovieMachine::~MovieMachine() {
    frames_free_all();
    exposureSheet.count = 0;
    exit_release(exit_level);
}

bool MovieMachine::choose(const std::string& name) {
    RequesterState* s = requesterState;
    if (name.size() >= sizeof s->name) return false;
    std::strcpy(s->drive, kMovieDrive);
    s->directory[0] = '\0';
    std::strcpy(s->name, name.c_str());
    requester_files_mode = 0;
    return movie_folder_enter(s, exposureSheet.moviePath) == 1;
}

std::string movie_name(const fs::path& folder) {
    std::string base = folder.filename().string();
    if (base.empty()) base = folder.parent_path().filename().string();
    if (base.size() <= 4) return "";
    std::string ext = base.substr(base.size() - 4);
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".SXM" ? base.substr(0, base.size() - 4) : "";
}

}  // namespace movietool

namespace movietool {

bool locate_movie(const fs::path& given, fs::path* parent, std::string* name, std::string* error) {
    std::error_code ec;
    fs::path folder = fs::absolute(given, ec).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    *name = movie_name(folder);
    if (name->empty()) {
        *error = "not a movie folder (NAME.SXM)";
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        *error = "File not found.";
        return false;
    }
    *parent = folder.parent_path();
    return true;
}

}  // namespace movietool
