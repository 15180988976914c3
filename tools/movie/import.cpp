/*
 * Turns a video, a picture file or a folder of pictures into a new movie folder. The arguments are
 * checked first, then the pictures are gathered and fitted to the screen, the background is made,
 * and one set of eight frame colours is fixed or chosen. The frames are reduced to those colours
 * in parallel, then laid one after another into the emulated program's global memory, from which
 * its own saver writes the movie. The result is built in a temporary folder and renamed to its
 * final name as the last step, so a failure before that leaves no OUT.SXM behind.
 */
#include "tools/movie/import.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/movie_folder.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "pc/pc.h"
#include "shell/alerts.h"
#include "tools/convert/fit.h"
#include "tools/convert/picture_file.h"
#include "tools/convert/reduce.h"
#include "tools/convert/standin.h"
#include "tools/movie/cli.h"
#include "tools/movie/frame_source.h"
#include "tools/movie/movie_colours.h"
#include "tools/movie/movie_machine.h"
#include "tools/movie/movie_read.h"
#include "tools/movie/on_every_core.h"
#include "tools/movie/timeline.h"

namespace fs = std::filesystem;
using convert::Colour;

namespace movietool {

namespace {

// The 499, the 6 and the 12 in this text are written out by hand, so a change to kSheetEntries,
// kMaxNameLength or kFolderRate must be carried over here and into the usage messages of
// import_main.
const char* kHelp =
    "Usage: stopmo-movie import IN OUT.SXM [--every N] [--max K] [--fps F]\n"
    "                           [--background PICTURE|first|none]\n"
    "                           [--palette PICTURE] [--no-dither]\n"
    "\n"
    "Makes a movie folder the program loads from a video file or a folder of\n"
    "pictures (taken in name order; files that are no pictures are passed\n"
    "over). Each picture is scaled to fit 320 x 200 with its shape kept and\n"
    "becomes one frame and one exposure; the frames share one set of eight\n"
    "colours, chosen over the whole movie, and are dithered onto them. The\n"
    "speed is the one nearest to the source's rate.\n"
    "\n"
    "  --every N       take every Nth picture only\n"
    "  --max K         at most K pictures (the sheet holds 499)\n"
    "  --fps F         the source's rate in pictures a second (a video's own\n"
    "                  rate, or 12 for a folder, when not given)\n"
    "  --background B  the movie's background: a picture (.pic, .bkg, .clp,\n"
    "                  .iff, .lbm as it is, any other scaled and reduced),\n"
    "                  'first' for the first picture, or 'none' (the\n"
    "                  default: plain, in the frames' colour 0). With a\n"
    "                  background, frame colour 0 lets it show through\n"
    "  --palette P     the frame colours of picture P (its first eight)\n"
    "                  instead of choosing them\n"
    "  --no-dither     each pixel its nearest colour, no dithering\n"
    "\n"
    "OUT.SXM must not exist yet; NAME is 1 to 6 letters, digits or _, as the\n"
    "program's file requester takes them. OUT.SXM appears only when complete.\n"
    "Exit status: "
    "0 done, 1 failed (nothing is written), 2 bad arguments.\n";

// The longest name the file requester lets the user type.
constexpr int kMaxNameLength = 6;
constexpr double kFolderRate = 12;  // pictures a second of a folder of stills
constexpr size_t kSampleFrames = 64;

// An empty palette means the colours are chosen from the movie, and an unset fps means the
// source's own rate counts. The words none and first in background are compared literally before
// it is taken as a path.
struct Options {
    fs::path in, out, palette;
    std::string background = "none";
    int every = 1, max = kSheetEntries;
    std::optional<double> fps;
    bool dither = true;
};

// Goes by the extension alone, in either case, without opening the file. It decides whether a
// background is read as it is or scaled and reduced, and which files --palette accepts.
bool is_program_picture(const fs::path& p) {
    std::string ext = lower_extension(p);
    return ext == ".pic" || ext == ".bkg" || ext == ".clp" || ext == ".iff" || ext == ".lbm";
}

// A picture of the program read through the program's reader, on a PC of its own.
bool read_program_picture(const fs::path& file, bool header_only, convert::ScreenPicture* out, std::string* error) {
    // The picture's folder becomes drive F: of a machine that lives for this one call, so the path
    // must be absolute to have a parent folder, and the file then lies in the root of that drive.
    fs::path abs = fs::absolute(file);
    convert::StandIn machine({{'F', abs.parent_path().string()}});
    return convert::load_picture(machine, "F:\\" + abs.filename().string(), header_only, out, error);
}

// The fitted pictures in movie order, and the source's rate before --every is applied; run divides
// by that.
struct Sources {
    std::vector<convert::Fitted> frames;
    double rate = 0;
};

// Pictures decoded (and fitted) at a time: enough to keep every core busy,
// few enough that a long folder's pictures are not all held at once.
size_t batch_size() { return 4 * std::max(1u, std::thread::hardware_concurrency()); }

// Every Nth picture of a video, or of the folder's pictures in name order.
// The pictures are decoded and fitted on every core; what is taken, passed
// over and warned about is decided in their order, as one at a time would.
bool gather(const Options& o, Sources* out, std::string* error) {
    // Both branches hand good pictures to take in source order, whatever order the threads finish
    // in. Pictures that fail are not counted, so --every counts the readable ones.
    std::error_code ec;
    Progress progress("pictures", 0);
    auto expect = [&](long pictures) {
        // Rounded up, because the first picture is always taken: 10 pictures with --every 3 give
        // (10 + 2) / 3 = 4, namely the 1st, 4th, 7th and 10th. A count of 0 means unknown and sets
        // no total.
        if (pictures > 0) progress.expect(int(std::min<long>((pictures + o.every - 1) / o.every, o.max)));
    };
    // Pictures offered to take so far, both those kept and those skipped by --every.
    long seen = 0;
    auto take = [&](convert::Fitted&& fitted) {
        if (seen++ % o.every != 0) return;
        out->frames.push_back(std::move(fitted));
        progress.step(int(out->frames.size()));
    };
    auto full = [&] { return out->frames.size() == size_t(o.max); };
    if (fs::is_directory(o.in, ec)) {
        std::vector<fs::path> files;
        // Subfolders are not entered, and names starting with a dot are left out without a
        // warning.
        for (const auto& e : fs::directory_iterator(o.in, ec))
            if (e.is_regular_file(ec) && e.path().filename().string()[0] != '.') files.push_back(e.path());
        // The order is by character, not by number: 10.png comes before 2.png, while 02.png comes
        // before 10.png.
        std::sort(files.begin(), files.end());
        expect(long(files.size()));
        struct Read {
            bool ok = false;
            std::string why;
            convert::Fitted fitted;
        };
        bool enough = false;
        for (size_t first = 0; first < files.size() && !enough; first += batch_size()) {
            // One slot for each file of the batch. A worker writes to its own slot and nothing
            // else, so no lock is needed, and the loop below can walk the slots in name order once
            // all are done.
            std::vector<Read> batch(std::min(batch_size(), files.size() - first));
            on_every_core(batch.size(), [&](size_t i) {
                FrameSource source;
                // Kept for each thread, so the pixel memory can be used again for the next
                // picture.
                thread_local convert::RgbImage image;
                Read& r = batch[i];
                r.ok = source.open(files[first + i].string(), &r.why) && source.next(&image, &r.why) == 1;
                if (r.ok) r.fitted = convert::fit_to_screen(image);
            });
            for (size_t i = 0; i < batch.size(); ++i) {
                if (!batch[i].ok) {
                    // Once the movie is full, a bad file makes no difference to the result, so it
                    // goes unmentioned.
                    if (!full()) warn("passed over " + files[first + i].string() + ": " + batch[i].why);
                    continue;
                }
                // One picture more than the movie takes: it is said, as for a video.
                if (full()) {
                    warn("only the first " + std::to_string(o.max) + " pictures are taken");
                    enough = true;
                    break;
                }
                take(std::move(batch[i].fitted));
            }
        }
        out->rate = kFolderRate;
    } else {
        FrameSource source;
        if (!source.open(o.in.string(), error)) return false;
        expect(source.count());
        // The video is decoded here while the pictures before are converted
        // and fitted on the other cores. A picture is decoded only while the
        // sheet could still take one, as the pictures decoded so far (taken,
        // or still being fitted) leave it: no more are read than one at a
        // time would read.
        int rc = 1;
        // Pictures decoded but not yet offered to take. Together, seen and waiting cover the
        // pictures decoded so far, and wanted relies on that.
        long waiting = 0;
        // The quotient is how many of the pictures decoded so far are or will be taken. With
        // --every 3 and --max 2, after 4 pictures it is (4 + 2) / 3 = 2, the 1st and the 4th, and
        // decoding stops.
        auto wanted = [&] { return (seen + waiting + o.every - 1) / o.every < o.max; };
        struct Fitting {
            RawPicture raw;
            bool ok = false;
            std::string why;
            convert::Fitted fitted;
        };
        // While a fitting task runs, being_fitted belongs to it and the decoding loop fills batch.
        // The future is declared after both vectors, so it is destroyed first, and its destructor
        // waits for the task before the pictures it works on go away.
        std::vector<Fitting> batch, being_fitted;
        std::future<void> fitting;
        auto fit_all = [&] {
            // Runs on the task's thread and leaves each failure in its own slot. The shared rc and
            // error are set by collect, on the decoding thread, so the two sides do not race for
            // them.
            on_every_core(being_fitted.size(), [&](size_t i) {
                Fitting& f = being_fitted[i];
                thread_local convert::RgbImage image;
                f.ok = f.raw.convert(&image, &f.why);
                if (f.ok) f.fitted = convert::fit_to_screen(image);
            });
        };
        // The fitted pictures taken in order; one that could not be converted
        // ends the video there, as its decoding failing would.
        auto collect = [&] {
            // Nothing is under way in the first round, nor after the last batch has been
            // collected.
            if (!fitting.valid()) return;
            // Waits for the task to finish; being_fitted must not be touched before this.
            fitting.get();
            // The whole batch leaves waiting before take adds its pictures to seen one by one;
            // otherwise they would be counted twice and wanted would stop too early.
            waiting -= long(being_fitted.size());
            for (Fitting& f : being_fitted) {
                if (!f.ok) {
                    rc = -1;
                    *error = f.why;
                    break;
                }
                take(std::move(f.fitted));
            }
            being_fitted.clear();
        };
        // Each round decodes a batch while the one before is being fitted, collects that one, then
        // starts fitting the new one. After the end or a failure, rc is no longer 1, so one more
        // round decodes nothing, collects the last batch and leaves through the empty batch.
        for (;;) {
            batch.clear();
            while (rc == 1 && batch.size() < batch_size() && wanted()) {
                Fitting f;
                if ((rc = source.next(&f.raw, error)) != 1) break;
                batch.push_back(std::move(f));
                ++waiting;
            }
            // A decoding failure stands behind every picture decoded before it.
            int decoded = rc;
            // collect may overwrite both rc and the message, so the decoder's result is set aside
            // and put back when the earlier pictures turn out to be good.
            std::string decodeError = rc < 0 ? *error : std::string();
            rc = 1;
            collect();
            if (rc < 0) break;  // a conversion failed: what came after is not taken
            rc = decoded;
            if (rc < 0) *error = decodeError;
            if (batch.empty()) break;
            being_fitted.swap(batch);
            fitting = std::async(std::launch::async, fit_all);
        }
        convert::RgbImage image;
        // A failure is fatal when it left no picture at all; otherwise the pictures before it make
        // the movie and the rest is warned about.
        if (out->frames.empty() && rc < 0) return false;
        if (rc < 0) warn(o.in.string() + ": the rest is passed over: " + *error);
        // The loop stops decoding at the limit without knowing whether the video goes on, so one
        // more picture is asked for to decide on the warning.
        if (full() && rc == 1 && source.next(&image, error) == 1)
            warn("only the first " + std::to_string(o.max) + " pictures are taken");
        // A still image, or a video that states no rate, gets the rate of a folder.
        out->rate = source.still() || source.rate() <= 0 ? kFolderRate : source.rate();
    }
    if (out->frames.empty()) {
        *error = "holds no pictures";
        return false;
    }
    return true;
}

// The background as a screen picture with its own eight colours, or none.
bool make_background(const Options& o, const Sources& s, std::optional<convert::ScreenPicture>* out,
                     std::string* error) {
    // Success with out left empty; run and save take an empty optional as no background.
    if (o.background == "none") return true;
    convert::ScreenPicture picture;
    if (o.background == "first")
        return convert::quantise(s.frames.front(), o.dither, &out->emplace(), error);
    fs::path file = o.background;
    if (is_program_picture(file)) {
        if (!read_program_picture(file, false, &picture, error)) return false;
        // The background has just eight palette entries, 8 to 15, so a picture of more than three
        // planes cannot be used.
        if (picture.planes > 3) {
            *error = alert_text(kAlertWrongColours);
            return false;
        }
        *out = picture;
        return true;
    }
    FrameSource source;
    convert::RgbImage image;
    // Of a video or an animation, the first picture becomes the background.
    if (!source.open(file.string(), error) || source.next(&image, error) != 1) return false;
    return convert::quantise(convert::fit_to_screen(image), o.dither, &out->emplace(), error);
}

// Brings 0..255 down to 0..63 and stores blue first: red 255, green 128, blue 0 becomes {0, 32,
// 63, 0}.
PaletteEntry entry(Colour fileColour) {
    return PaletteEntry{uint8_t(fileColour.b / 4), uint8_t(fileColour.g / 4), uint8_t(fileColour.r / 4), 0};
}

// The movie into the program's memory as if captured, then saved by the
// program's own saver.
bool save(MovieMachine& machine, const std::string& name, const std::vector<std::vector<uint8_t>>& framePlanes,
          const FrameColours& colours, const std::optional<convert::ScreenPicture>& background, uint16_t knob,
          std::string* error) {
    // The folder is made through the machine's DOS, so the name has to pass there, and it lies
    // under the pending folder from which run later moves it.
    if (pc::dos_mkdir(("D:\\" + name + ".SXM").c_str()) != 0 || !machine.choose(name)) {
        *error = "DOS does not take this name.";
        return false;
    }
    for (int k = 0; k < 8; ++k) {
        // Entries 0 to 7 are the frames' colours and 8 to 15 the background's.
        workingPalette[k] = entry(colours.map[size_t(k)]);
        // Without a picture of its own the background is plain frame colour 0.
        workingPalette[8 + k] = entry(background ? background->colorMap[size_t(k)] : colours.map[0]);
    }
    std::memset(backgroundBuffer, 0, frameSize);
    if (background) {
        convert::pixels_to_planes(3, background->pixels, framePages[kPicturePage].planes[0]);
        for (uint8_t p = 0; p < 3; ++p)
            for (uint16_t off = 0; off < planeSize; ++off) {
                // Eight pixels make one byte, the leftmost in the top bit. For plane 0, the pixels
                // 1 0 0 0 0 0 0 1 give 0x81; plane p takes bit p of each colour number.
                uint8_t bits = 0;
                for (int b = 0; b < 8; ++b)
                    if (background->pixels[size_t(off) * 8 + size_t(b)] >> p & 1) bits |= uint8_t(0x80 >> b);
                backgroundBuffer[planeOffsets[p] + off] = bits;
            }
    }
    ExposureSheet& s = exposureSheet;
    // Frames are numbered from 1 but sheet entries from 0, so picture 0 becomes frame 1 in entry
    // 0, used once. Page 0 is the work area for every frame, so keep_frame has to run before the
    // next picture overwrites it.
    for (size_t i = 0; i < framePlanes.size(); ++i) {
        auto f = uint16_t(i + 1);
        convert::put_planes(3, framePlanes[i], framePages[0].planes[0]);
        StorageMethod* method = storage_new(frameSize + planeSize);
        if (!method) {
            *error = alert_text(kAlertNoMemoryForPicture);
            return false;
        }
        keep_frame(f, method, &framePages[0]);
        frameTable[f].useCount = 1;
        s.entries[i] = f;
        s.count = uint16_t(i + 1);
        s.highestFrame = f;
    }
    speedPosition = mainKnob = knob;
    // Alerts raised while the movie was being laid out are dropped, so those read after movie_save
    // are the saver's own.
    machine.take_alerts();
    uint16_t result = movie_save();
    std::vector<uint16_t> alerts = machine.take_alerts();
    // The saver can report trouble by its result or by an alert, so both must be clear. An alert
    // is preferred for the message, with the result as the alert number otherwise.
    if (result == 0 && alerts.empty()) return true;
    *error = alert_text(alerts.empty() ? result : alerts.front());
    return false;
}

// The cheap checks of names, output folder and palette come before gather, which may decode for a
// long time.
int run(const Options& o) {
    std::string error;
    std::string name = movie_name(o.out);
    fs::path out = fs::absolute(o.out).lexically_normal();
    // A trailing slash leaves an empty last part: for movies/M.SXM/ the parent path is
    // movies/M.SXM, the folder that is meant.
    if (!out.has_filename()) out = out.parent_path();
    std::error_code ec;
    if (fs::exists(out, ec)) return failed(o.out, "already exists");
    if (!fs::is_directory(out.parent_path(), ec)) return failed(o.out, "no such folder");

    FrameColours fixed;
    if (!o.palette.empty()) {
        convert::ScreenPicture p;
        if (!read_program_picture(o.palette, true, &p, &error)) return failed(o.palette, error);
        // Whether a background is wanted is passed on because frame colour 0 then lets it show
        // through.
        fixed = colours_of(p.colorMap, 1 << p.planes, o.background != "none");
    }
    Sources sources;
    if (!gather(o, &sources, &error)) return failed(o.in, error);
    std::optional<convert::ScreenPicture> background;
    if (!make_background(o, sources, &background, &error)) return failed(o.background, error);

    FrameColours colours = fixed;
    if (o.palette.empty()) {
        std::vector<const convert::Fitted*> sample;
        // Spreads the sample over the whole movie. The whole-number step makes 64 a rough aim, not
        // a limit: 128 pictures give step 2 and 64 samples, 127 give step 1 and all 127, 499 give
        // step 7 and 72.
        size_t n = sources.frames.size(), step = std::max<size_t>(1, n / kSampleFrames);
        for (size_t i = 0; i < n; i += step) sample.push_back(&sources.frames[i]);
        if (!choose_colours(sample, background.has_value(), &colours, &error)) return failed(o.in, error);
    }
    // The background as colours seen on the monitor, one for each pixel; it stays empty without a
    // background.
    std::vector<Colour> shownBackground;
    if (background)
        for (uint8_t c : background->pixels) shownBackground.push_back(convert::shown(background->colorMap[c & 7]));
    std::vector<std::vector<uint8_t>> frames(sources.frames.size());
    // Each frame is dithered on its own: all of them at once.
    on_every_core(frames.size(), [&](size_t i) {
        std::vector<uint8_t> pixels;
        put_on_colours(sources.frames[i], colours, shownBackground, o.dither, &pixels);
        frames[i] = convert::plane_bytes(3, pixels);
    });

    // Skipping pictures slows the exposures by the same factor: 30 pictures a second with --every
    // 3 is 10 exposures a second. This holds for a rate given by --fps too.
    double rate = (o.fps ? *o.fps : sources.rate) / o.every;
    uint16_t knob = knob_for_rate(rate);
    // OUT.SXM is made in a fresh folder beside it and moved into place.
    PendingFolder pending;
    // Made in the output's own parent folder, so that the final move is a rename within one file
    // system.
    if (!pending.create(out.parent_path(), "STPXIMP", &error)) return failed(o.out, error);
    {
        // The block ends the machine's life before the folder it worked in is moved.
        MovieMachine machine(pending.path());
        if (!save(machine, name, frames, colours, background, knob, &error)) return failed(o.out, error);
    }
    stop_if_interrupted();
    fs::rename(pending.path() / (name + ".SXM"), out, ec);
    if (ec) {
        // DOS made the folder's name in capitals.
        std::string upper = name + ".SXM";
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        // This try overwrites ec, so the check below reports a failure only when neither spelling
        // could be moved.
        fs::rename(pending.path() / upper, out, ec);
    }
    if (ec) return failed(o.out, "cannot write: " + ec.message());
    // Prints the speed the knob really gives, which may differ from the rate asked for.
    std::printf("%s: %zu exposure%s, speed %.4f (%.1f exposures a second)\n", o.out.string().c_str(), frames.size(),
                frames.size() == 1 ? "" : "s", double(speed_at_knob(knob)), double(speed_at_knob(knob)) * kRefreshRate);
    return kDone;
}

}  // namespace

// Faults found here end with the usage status, before any picture file is opened.
int import_main(int argc, char** argv) {
    Options o;
    std::vector<fs::path> files;
    const char* cmd = "import";
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        double v = 0;
        // Steps i onto the option's value, and fails when there is none or it lies outside the
        // range.
        auto value = [&](double least, double most) {
            return i + 1 < argc && number_arg(argv[++i], least, most, &v);
        };
        if (a == "--help") {
            std::fputs(kHelp, stdout);
            return kDone;
        } else if (a == "--every") {
            // The range is checked first, so the conversion to int cannot overflow; 2.5 then fails
            // because int(2.5) is 2.
            if (!value(1, 1e6) || v != int(v)) return usage(cmd, "--every needs a whole number of 1 or more");
            o.every = int(v);
        } else if (a == "--max") {
            if (!value(1, kSheetEntries) || v != int(v)) return usage(cmd, "--max needs a whole number from 1 to 499");
            o.max = int(v);
        } else if (a == "--fps") {
            if (!value(0.1, 1000)) return usage(cmd, "--fps needs a rate from 0.1 to 1000");
            o.fps = v;
        } else if (a == "--background") {
            // The next argument is taken as it stands. A picture file that is itself named first
            // or none can be given as ./first or ./none.
            if (++i == argc) return usage(cmd, "--background needs a picture, first or none");
            o.background = argv[i];
        } else if (a == "--palette") {
            if (++i == argc) return usage(cmd, "--palette needs a picture");
            o.palette = argv[i];
            if (!is_program_picture(o.palette))
                return usage(cmd, "--palette takes the colours of a .pic, .bkg, .clp, .iff or .lbm picture");
        } else if (a == "--no-dither") {
            o.dither = false;
        } else if (a == "--") {
            // Everything after -- is a file name, which lets names begin with a dash.
            for (++i; i < argc; ++i) files.emplace_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return usage(cmd, "unknown option " + a);
        } else {
            files.emplace_back(a);
        }
    }
    if (files.size() != 2) return usage(cmd, "give one IN and one OUT.SXM");
    o.in = files[0];
    o.out = files[1];
    std::string name = movie_name(o.out);
    if (name.empty()) return usage(cmd, o.out.string() + ": the movie's folder is named NAME.SXM");
    // The cast matters because isalnum is undefined for negative char values, which bytes outside
    // ASCII can have.
    bool typeable = std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
    if (name.size() > size_t(kMaxNameLength) || !typeable)
        return usage(cmd, "a movie's name is 1 to 6 letters, digits or _, as the program's file requester takes them");
    return run(o);
}

}  // namespace movietool
