/*
 * Turns a movie into numbered PNG pictures or one animation. export_main checks the arguments and
 * has target_of derive the kind of output from OUT; run loads the movie on a MovieMachine, settles
 * range, size and palette, and hands over to write_frames or, with a Timeline of when each
 * exposure shows, to write_video. Both get their pictures from show_exposure_picture and enlarge
 * them with Scaler. The movie must be read before anything else in run, since the exposure count
 * comes from the global exposureSheet. Output gathers under a temporary name and moves to its
 * place last.
 */
#include "tools/movie/export.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "movie/sheet.h"
#include "shell/alerts.h"
#include "tools/convert/pending_file.h"
#include "tools/convert/png_file.h"
#include "tools/movie/cli.h"
#include "tools/movie/exposure_picture.h"
#include "tools/movie/movie_machine.h"
#include "tools/movie/movie_read.h"
#include "tools/movie/timeline.h"
#include "tools/movie/video_out.h"

namespace fs = std::filesystem;

namespace movietool {

namespace {

const char* kHelp =
    "Usage: stopmo-movie export MOVIE.SXM OUT [--fps F | --speed S] [--scale N]\n"
    "                           [--aspect] [--from I] [--to J] [--loop | --once]\n"
    "\n"
    "Writes the movie as it plays in the program: each exposure shown over\n"
    "the background, at the movie's saved speed, 70 pictures a second as the\n"
    "display refreshes. OUT's extension picks the format:\n"
    "  .gif    animated GIF in the movie's 16 colours, pixel for pixel\n"
    "  .mp4    H.264 video (yuv420p), plays in browsers and on phones\n"
    "  .webm   VP9 video\n"
    "  .apng   animated PNG in the movie's 16 colours\n"
    "  .png    one PNG per exposure: OUT's name with the exposure's number\n"
    "  DIR/    one PNG per exposure in the folder DIR, named by number\n"
    "A folder for PNG pictures that is not there yet is made, with the\n"
    "folders above it, once every picture is written.\n"
    "\n"
    "  --speed S   exposures a display refresh instead of the saved speed\n"
    "              (1 = 70 exposures a second, 0.04 the slowest setting)\n"
    "  --fps F     each exposure for 1/F seconds instead of the player's timing\n"
    "  --scale N   each pixel N x N (1 to 8; 2 for videos, 1 otherwise)\n"
    "  --aspect    the 4:3 shape a monitor gave: 320 x 240 for each scale step\n"
    "  --from I    start at exposure I (1 is the first)\n"
    "  --to J      end with exposure J\n"
    "  --loop      GIF and animated PNG play round and round (the default)\n"
    "  --once      GIF and animated PNG play once and stay on the last picture\n"
    "\n"
    "The output is written under a temporary name and appears only when it is\n"
    "complete. Exit status: 0 done, 1 failed (nothing is written), 2 bad\n"
    "arguments.\n";

enum class Kind { Unknown, Frames, Video };

// Exposure numbers count from 1 here and from 0 once run has converted them. A 0 in scale, from or
// to means the option was not given; the parser accepts nothing below 1 for them, so the two
// cannot be confused.
struct Options {
    fs::path movie, out;
    std::optional<double> fps, speed;
    int scale = 0;
    bool aspect = false, once = false;
    int from = 0, to = 0;  // 1-based; 0 = the movie's own end
};

// format matters only for Video, folder and stem only for Frames. An empty stem marks an OUT that
// is itself a folder, and write_frames relies on that to place its pending folder.
struct Target {
    Kind kind = Kind::Unknown;
    Format format = Format::Gif;
    fs::path folder;  // frames: where the pictures go
    std::string stem;  // frames: what their names start with
};

// A slash at the end or a folder that is there wins over the extension, so an existing folder
// called x.gif receives PNG pictures. Otherwise the extension decides, in any case, and no match
// leaves Unknown, which export_main reports as a bad argument.
Target target_of(const fs::path& out) {
    Target t;
    std::string text = out.string();
    std::error_code ec;
    if (!text.empty() && (text.back() == '/' || fs::is_directory(out, ec))) {
        t.kind = Kind::Frames;
        t.folder = fs::absolute(out).lexically_normal();
        // "frames/" normalises to a path ending in a slash, which has no file name. parent_path
        // takes off just that slash, so that write_frames can find the folder's real parent.
        if (!t.folder.has_filename()) t.folder = t.folder.parent_path();
        return t;
    }
    std::string ext = lower_extension(out);
    if (ext == ".png") {
        t.kind = Kind::Frames;
        t.folder = fs::absolute(out).parent_path();
        // walk.png gives walk001.png, walk002.png and so on, in the folder where walk.png would
        // lie.
        t.stem = out.stem().string();
        return t;
    }
    const std::pair<const char*, Format> formats[] = {
        {".gif", Format::Gif}, {".mp4", Format::Mp4}, {".webm", Format::Webm}, {".apng", Format::Apng}};
    for (const auto& [e, f] : formats)
        if (ext == e) {
            t.kind = Kind::Video;
            t.format = f;
        }
    return t;
}

// Nearest neighbour: each output pixel takes the screen pixel it lies on.
class Scaler {
public:
    // The source column and row of each output pixel are worked out once, as they are the same for
    // every exposure. With 240 rows, y * 200 / 240 gives 0, 0, 1, 2, 3, 4, 5 for the first seven,
    // so one row in six is a repeat; the last, 239, gives 199 and stays on the screen.
    Scaler(int width, int height) : width_(width), height_(height), out_(size_t(width) * height) {
        for (int x = 0; x < width; ++x) across_.push_back(x * convert::kWidth / width);
        for (int y = 0; y < height; ++y) down_.push_back(y * convert::kHeight / height);
    }
    const uint8_t* scale(const ShownPicture& p) {
        for (int y = 0; y < height_; ++y) {
            const uint8_t* row = &p.pixels[size_t(down_[size_t(y)]) * convert::kWidth];
            uint8_t* to = &out_[size_t(y) * width_];
            for (int x = 0; x < width_; ++x) to[x] = row[across_[size_t(x)]];
        }
        // Points into this object's own buffer, which the next call overwrites.
        return out_.data();
    }

private:
    int width_, height_;
    std::vector<int> across_, down_;
    std::vector<uint8_t> out_;
};

// Writes exposures first to last, 0-based and both included, into a pending folder and then moves
// them. On an early return the pending folder's destructor removes whatever is still in it.
int write_frames(MovieMachine& machine, const Options& o, const Target& t, uint16_t first, uint16_t last,
                 const Colours& colours, int width, int height) {
    std::string error;
    std::error_code ec;
    // A folder that is not there yet appears whole, with the folders on the
    // way to it, once every picture is written: until then they wait in a
    // pending folder in the deepest folder that is there.
    bool fresh = !fs::exists(t.folder, ec);
    // rename cannot cross file systems, so the pending folder goes close to its goal: into the
    // deepest folder there is, beside an existing DIR, or, for a .png name, into the folder that
    // takes the pictures.
    fs::path beside = fresh ? deepest_existing(t.folder) : t.stem.empty() ? t.folder.parent_path() : t.folder;
    if (!fs::is_directory(beside, ec)) return failed(o.out, "not a folder: " + beside.string());
    PendingFolder pending;
    if (!pending.create(beside, "STPXEXP", &error)) return failed(o.out, error);

    std::vector<std::string> names;
    Scaler scaler(width, height);
    ShownPicture picture;
    Progress progress("exposures", last - first + 1);
    for (uint16_t e = first; e <= last; ++e) {
        char number[16];
        // Three digits hold every exposure a sheet can have.
        std::snprintf(number, sizeof number, "%03u", unsigned(e + 1) % 1000);
        std::string name = t.stem + number + ".png";
        show_exposure_picture(machine, e, &picture);
        FILE* f = std::fopen((pending.path() / name).c_str(), "wb");
        if (!f) return failed(o.out, std::string("cannot write: ") + std::strerror(errno));
        // Cleared so that a value left by an earlier call is not taken for a write error. When
        // write_png fails with errno still 0, its own message in error is kept.
        errno = 0;
        bool ok = convert::write_png(f, width, height, scaler.scale(picture), colours.data(), 16, &error);
        // fclose writes out what is still buffered, so a full disk may show only here. It stands
        // first in the condition because the file must be closed whether or not write_png
        // succeeded.
        if (std::fclose(f) != 0 || (!ok && errno != 0)) {
            ok = false;
            error = std::string("cannot write: ") + (errno == ENOSPC ? "disk full" : std::strerror(errno));
        }
        if (!ok) return failed(o.out, error);
        names.push_back(name);
        progress.step(e - first + 1);
    }
    // The last point to stop at before pictures get their final names. A new folder appears in one
    // rename; in an existing one they move one by one and replace files of the same name.
    stop_if_interrupted();
    if (fresh) return pending.become(t.folder, &error) ? kDone : failed(o.out, error);
    fs::create_directories(t.folder, ec);
    if (ec) return failed(o.out, "cannot make the folder: " + ec.message());
    for (const std::string& name : names) {
        fs::rename(pending.path() / name, t.folder / name, ec);
        if (ec) return failed(t.folder / name, "cannot write: " + ec.message());
    }
    return kDone;
}

// How many of the movie's exposures come up at all.
size_t exposures_in(const Timeline& t) {
    std::set<uint16_t> seen;
    for (const Showing& s : t.showings) seen.insert(s.exposure);
    return seen.size();
}

int write_video(MovieMachine& machine, const Options& o, const Target& t, const Timeline& timeline,
                const Colours& colours, int width, int height) {
    // GIF delays count hundredths of a second, and browsers hold a picture
    // of less than two of them far longer: the pictures go on that grid.
    Timeline shown = t.format == Format::Gif ? on_grid(timeline, 100, 2) : timeline;
    // If 100 exposures come up before the grid and 60 after it, 40 are reported as left out. Other
    // formats keep the timeline unchanged, so the counts agree and nothing is printed.
    if (size_t all = exposures_in(timeline), kept = exposures_in(shown); kept < all)
        warn("the GIF leaves out " + std::to_string(all - kept) + " of the " + std::to_string(all) +
             " exposures shown: browsers keep a GIF's timing only for pictures of two hundredths of a "
             "second or more. --fps 50 or less, or .mp4, .webm or .apng, keep every one");
    std::string error;
    convert::PendingFile out;
    if (!out.create(fs::absolute(o.out), &error)) return failed(o.out, error);
    VideoOut video;
    // The tick comes from shown, the same timeline whose start and length go to video.add below,
    // so that both use one unit.
    VideoSettings settings{t.format, width, height, !o.once, shown.tickNum, shown.tickDen};
    if (!video.open(out.path().string(), settings, &error)) return failed(o.out, error);
    // The next exposure is shown on the program's machine and scaled on a
    // thread of its own while the encoder takes the one before: two of each
    // picture, used in turn (only that thread touches the machine).
    Scaler scalers[2] = {Scaler(width, height), Scaler(width, height)};
    // These, the scalers and make must be declared before next. On an early return the future's
    // destructor waits for the running thread, which still writes into them.
    ShownPicture pictures[2];
    const size_t count = shown.showings.size();
    // Slot i % 2 serves showing i: while the encoder reads number 4 from slot 0, number 5 is made
    // in slot 1.
    auto make = [&](size_t i) {
        show_exposure_picture(machine, shown.showings[i].exposure, &pictures[i % 2]);
        return scalers[i % 2].scale(pictures[i % 2]);
    };
    Progress progress("exposures", int(count));
    std::future<const uint8_t*> next;
    if (count > 0) next = std::async(std::launch::async, make, size_t(0));
    for (size_t i = 0; i < count; ++i) {
        // get waits until picture i is done, so the thread before has left the machine when the
        // next one starts. Working two pictures ahead would overwrite the pixels that video.add is
        // reading.
        const uint8_t* pixels = next.get();
        if (i + 1 < count) next = std::async(std::launch::async, make, i + 1);
        const Showing& s = shown.showings[i];
        if (!video.add(pixels, colours, s.start, s.length, &error)) return failed(o.out, error);
        progress.step(int(i + 1));
    }
    // The encoder has to finish before commit, or the file would get its final name while
    // incomplete.
    if (!video.finish(&error)) return failed(o.out, error);
    stop_if_interrupted();
    if (!out.commit(&error)) return failed(o.out, error);
    return kDone;
}

int run(const Options& o, const Target& t) {
    fs::path parent;
    std::string name, error;
    if (!locate_movie(o.movie, &parent, &name, &error)) return failed(o.movie, error);
    // Asked before the movie is loaded, so that a missing encoder is told at once.
    if (t.kind == Kind::Video && !encoder_present(t.format))
        return failed(o.out, std::string("no encoder: FFmpeg's libraries here have no ") + encoder_name(t.format));
    MovieMachine machine(parent);
    if (!machine.choose(name)) return failed(o.movie, "the name is too long for the program");
    MovieReport report;
    read_movie(machine, false, &report);
    if (!report.sheetOpened) return failed(o.movie, alert_text(report.sheetAlert));
    // The sheet's alert is named first, otherwise the first picture's. This needs whole() to be
    // false only when one of the two exists, as front() must not be called on an empty list.
    if (!report.whole()) {
        std::string what = report.sheetAlert ? sheet_name(name) : picture_name(name, report.alerts.front().frame);
        uint16_t alert = report.sheetAlert ? report.sheetAlert : report.alerts.front().alert;
        return failed(o.movie, what + ": " + alert_text(alert) + " (stopmo-movie check tells more)");
    }
    uint16_t count = exposureSheet.count;
    // Also guards the subtraction below: with a count of 0, count - 1 would become 65535 as a
    // uint16_t.
    if (count == 0) return failed(o.movie, "the movie has no exposures");
    if (o.from > count || o.to > count)
        return failed(o.movie, "the movie has " + std::to_string(count) + (count == 1 ? " exposure" : " exposures"));
    // --from 3 --to 5 gives 2 and 4; without either, a movie of 10 exposures gives 0 and 9.
    uint16_t first = uint16_t(o.from ? o.from - 1 : 0), last = uint16_t(o.to ? o.to - 1 : count - 1);
    if (first > last) return failed(o.movie, "--from comes after --to");

    // MP4 and WebM start at scale 2, which is 640 x 400, or 640 x 480 with --aspect. The rest
    // start at 1.
    int scale = o.scale ? o.scale : t.kind == Kind::Video && t.format != Format::Gif && t.format != Format::Apng ? 2 : 1;
    int width = convert::kWidth * scale, height = (o.aspect ? 240 : convert::kHeight) * scale;
    Colours colours;
    load_player_palette(machine, &colours);
    if (t.kind == Kind::Frames) return write_frames(machine, o, t, first, last, colours, width, height);
    // --fps takes the place of the player's timing, --speed only of the saved speed. export_main
    // lets at most one of them through.
    Timeline timeline = o.fps ? rate_timeline(first, last, *o.fps)
                              : player_timeline(first, last, o.speed ? float(*o.speed) : report.speed);
    return write_video(machine, o, t, timeline, colours, width, height);
}

}  // namespace

// argv[0] is already an argument here, not a program name. Contradictions between options and
// format are found after the loop, since options may come before or after OUT, and end with status
// 2 before the movie is opened.
int export_main(int argc, char** argv) {
    Options o;
    std::vector<fs::path> files;
    const char* cmd = "export";
    bool loopGiven = false;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so that the loop does not take it for an option or a file. An
        // option at the very end, with no value after it, fails too.
        auto value = [&](double least, double most, double* out) {
            return i + 1 < argc && number_arg(argv[++i], least, most, out);
        };
        double v = 0;
        if (a == "--help") {
            std::fputs(kHelp, stdout);
            return kDone;
        } else if (a == "--fps") {
            if (!value(0.1, 1000, &v)) return usage(cmd, "--fps needs a rate from 0.1 to 1000");
            o.fps = v;
        } else if (a == "--speed") {
            if (!value(0.01, 100, &v)) return usage(cmd, "--speed needs a speed from 0.01 to 100");
            o.speed = v;
        } else if (a == "--scale") {
            // The range is tested first, so int(v) cannot overflow; the comparison then refuses
            // fractions such as 2.5.
            if (!value(1, 8, &v) || v != int(v)) return usage(cmd, "--scale needs a whole number from 1 to 8");
            o.scale = int(v);
        } else if (a == "--aspect") {
            o.aspect = true;
        } else if (a == "--from" || a == "--to") {
            if (!value(1, kSheetEntries, &v) || v != int(v))
                return usage(cmd, a + " needs an exposure number from 1 to 499");
            (a == "--from" ? o.from : o.to) = int(v);
        } else if (a == "--loop" || a == "--once") {
            // The same option twice is accepted, only a contradiction is not. loopGiven is kept
            // beside once because --loop leaves once at its default, yet the checks below must
            // know that it was given.
            if (loopGiven && o.once != (a == "--once")) return usage(cmd, "--loop and --once together");
            loopGiven = true;
            o.once = a == "--once";
        } else if (a == "--") {
            for (++i; i < argc; ++i) files.emplace_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return usage(cmd, "unknown option " + a);
        } else {
            files.emplace_back(a);
        }
    }
    if (files.size() != 2) return usage(cmd, "give one MOVIE.SXM and one OUT");
    if (o.fps && o.speed) return usage(cmd, "--fps and --speed together");
    o.movie = files[0];
    o.out = files[1];
    Target t = target_of(o.out);
    if (t.kind == Kind::Unknown)
        return usage(cmd, o.out.string() + ": unknown format (not .gif, .mp4, .webm, .apng, .png or a folder)");
    if (t.kind == Kind::Frames && (o.fps || o.speed || loopGiven))
        return usage(cmd, "PNG pictures have no timing: --fps, --speed, --loop and --once are for animations");
    if (t.kind == Kind::Video && t.format != Format::Gif && t.format != Format::Apng && loopGiven)
        return usage(cmd, "--loop and --once are for GIF and animated PNG");
    return run(o, t);
}

}  // namespace movietool
