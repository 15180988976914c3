/*
 * Loads a movie through a MovieMachine and prints what it finds, one line each, on standard
 * output. check_main reduces the arguments to one path; check locates the movie, chooses it on the
 * machine and has read_movie fill a MovieReport, from which nearly all lines are printed. The
 * unused pictures come from comparing the folder's file names with the frames in that report. The
 * exit status follows the report, while bad arguments and a movie that cannot be located go to
 * standard error.
 */
#include "tools/movie/check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "movie/sheet.h"
#include "shell/alerts.h"
#include "tools/movie/cli.h"
#include "tools/movie/movie_machine.h"
#include "tools/movie/movie_read.h"
#include "tools/movie/timeline.h"

namespace fs = std::filesystem;

namespace movietool {

namespace {

const char* kHelp =
    "Usage: stopmo-movie check MOVIE.SXM\n"
    "\n"
    "Reads the movie's sheet and every picture the program reads when it\n"
    "loads the movie, and tells, one line each: the entries, the frames,\n"
    "every picture that is missing or damaged or of the wrong size or number\n"
    "of colours (with the program's own message), the frame pictures in the\n"
    "folder that no entry uses, and the speed.\n"
    "\n"
    "Exit status: 0 when the program loads the movie whole, without a\n"
    "message; 1 when it would not; 2 bad arguments.\n";

// What each of the program's alerts says about a picture.
const char* kind_of(uint16_t alert) {
    // The result is the first word of a report line. Two alerts share "missing", and an alert
    // without a case of its own counts as damage.
    switch (alert) {
        case kAlertFileNotFound:
        case kAlertNoPicture: return "missing";
        case kAlertWrongSize: return "wrong size";
        case kAlertWrongColours: return "wrong colours";
        case kAlertNoMemoryForPicture: return "no memory";
        default: return "damaged";
    }
}


// Frame numbers of the pictures NAMEn.PIC in the folder, any case.
std::set<uint16_t> frames_in_folder(const fs::path& folder, const std::string& name) {
    // A set, so cat1.pic and CAT1.PIC side by side give one frame. A folder that cannot be opened
    // sets ec and gives an empty set.
    std::set<uint16_t> found;
    std::error_code ec;
    std::string upperName = name;
    for (char& c : upperName) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string file = e.path().filename().string();
        for (char& c : file) c = char(std::toupper(static_cast<unsigned char>(c)));
        // For the name CAT a file needs more than 3 + 4 = 7 characters, so CAT.PIC drops out. The
        // length test comes first: it leaves at least one character for digits[0] below.
        if (file.size() <= upperName.size() + 4 || file.compare(0, upperName.size(), upperName) != 0 ||
            file.compare(file.size() - 4, 4, ".PIC") != 0)
            continue;
        std::string digits = file.substr(upperName.size(), file.size() - upperName.size() - 4);
        // CAT12.PIC gives 12, but CAT07.PIC is passed over, not taken for frame 7. Three digits
        // end at 999, which fits uint16_t.
        if (digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), ::isdigit) || digits[0] == '0') continue;
        found.insert(uint16_t(std::stoi(digits)));
    }
    return found;
}

int check(const fs::path& given) {
    fs::path parent;
    std::string name, error;
    if (!locate_movie(given, &parent, &name, &error)) return failed(given, error);
    MovieMachine machine(parent);
    if (!machine.choose(name)) return failed(given, "the name is too long for the program");
    MovieReport r;
    read_movie(machine, true, &r);
    // Without a sheet there is nothing more to report. This is a finding about the movie, so it
    // goes to standard output, unlike the failures above.
    if (!r.sheetOpened) {
        std::printf("missing: %s: %s\n", sheet_name(name).c_str(), alert_text(r.sheetAlert).c_str());
        std::printf("result: the program cannot load the movie\n");
        return kFailed;
    }
    if (r.sheetAlert)
        std::printf("damaged: %s: %s (%u entries could be read)\n", sheet_name(name).c_str(),
                    alert_text(r.sheetAlert).c_str(), unsigned(r.entries));
    std::printf("entries: %u (%u blank)\n", unsigned(r.entries), unsigned(r.blanks));
    std::printf("frames: %zu", r.frames.size());
    // On an empty list min_element returns the end iterator, which must not be dereferenced.
    if (!r.frames.empty())
        std::printf(" (numbers %u to %u)", unsigned(*std::min_element(r.frames.begin(), r.frames.end())),
                    unsigned(*std::max_element(r.frames.begin(), r.frames.end())));
    std::printf("\n");
    for (const PictureAlert& a : r.alerts)
        std::printf("%s: %s: %s\n", kind_of(a.alert), picture_name(name, a.frame).c_str(), alert_text(a.alert).c_str());

    // Unused pictures are printed but not added to r, so they change neither the result line nor
    // the exit status.
    std::set<uint16_t> used(r.frames.begin(), r.frames.end());
    for (uint16_t f : frames_in_folder(parent / given.filename(), name))
        if (!used.count(f)) std::printf("unused: %s: no entry shows frame %u\n", picture_name(name, f).c_str(), unsigned(f));
    // At 70 refreshes a second, a speed of 0.04 prints as 2.8 a second.
    std::printf("speed: %.4f exposures a display refresh (slider at %u), %.1f a second\n", double(r.speed),
                unsigned(r.knob), double(r.speed) * kRefreshRate);

    // An empty sheet is a movie of its background alone.
    bool whole = r.whole();
    std::printf("result: %s\n", !whole          ? "the program would not load the movie whole"
                                 : r.entries > 0 ? "the program loads the movie whole"
                                                 : "the program loads the movie whole: its background, no exposures");
    return whole ? kDone : kFailed;
}

}  // namespace

int check_main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kHelp, stdout);
            return kDone;
        } else if (a == "--") {
            // Whatever follows -- is a file name, even with a dash in front.
            for (++i; i < argc; ++i) files.emplace_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return usage("check", "unknown option " + a);
        } else {
            files.emplace_back(a);
        }
    }
    if (files.size() != 1) return usage("check", "give one MOVIE.SXM");
    return check(files[0]);
}

}  // namespace movietool
