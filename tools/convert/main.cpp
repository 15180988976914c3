// stopmo-convert: PNG to and from the program's pictures (frames ".pic",
// backgrounds ".bkg", clip libraries ".clp"), read and written by the
// program's own picture code on a PC of its own.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/convert/fit.h"
#include "tools/convert/pending_file.h"
#include "tools/convert/picture_file.h"
#include "tools/convert/png_file.h"
#include "tools/convert/reduce.h"
#include "tools/convert/standin.h"
#include "version.h"

namespace fs = std::filesystem;
using namespace convert;

namespace {

constexpr const char* kName = "stopmo-convert";

const char* kHelp =
    "Usage: stopmo-convert [--ilbm] [--palette PICTURE] [--no-dither] IN OUT\n"
    "\n"
    "Converts a PNG into a picture of the program, or a picture into a PNG.\n"
    "Pictures are told by their extension: .pic (frame), .bkg (background),\n"
    ".clp (clip library), .iff or .lbm; PNGs by .png. Case does not matter.\n"
    "\n"
    "Picture to PNG: any picture 320 pixels wide and at least 200 rows high\n"
    "with 1 to 4 planes becomes an indexed PNG with the picture's colours as\n"
    "the program shows them.\n"
    "\n"
    "PNG to picture: the PNG is scaled to fit 320 x 200 with its shape kept\n"
    "(bars in colour 0) and reduced to 8 colours. A 320 x 200 PNG of 8\n"
    "colours or fewer is taken exactly as it is.\n"
    "\n"
    "  --ilbm             write the form type ILBM (for other programs)\n"
    "                     instead of the program's own STPX\n"
    "  --palette PICTURE  use the colours of PICTURE instead of choosing them\n"
    "  --no-dither        map every pixel to its nearest colour, no dithering\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 done, 1 the conversion failed (nothing is written),\n"
    "2 bad arguments.\n";

enum class Kind { Unknown, Png, Picture };

// Goes by the extension alone and never opens the file. The cast matters because tolower is
// undefined for negative char values.
Kind kind_of(const fs::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png") return Kind::Png;
    if (ext == ".pic" || ext == ".bkg" || ext == ".clp" || ext == ".iff" || ext == ".lbm") return Kind::Picture;
    return Kind::Unknown;
}

// Returns the exit status for bad arguments, so callers can return the call itself; failed does
// the same for a conversion that went wrong.
int usage(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kName, message.c_str(), kName);
    return 2;
}

int failed(const fs::path& file, const std::string& message) {
    std::fprintf(stderr, "%s: %s: %s\n", kName, file.string().c_str(), message.c_str());
    return 1;
}

struct Options {
    bool ilbm = false, dither = true;
    fs::path palette, in, out;
};

// The folder a file lies in, as a drive can map it.
fs::path folder_of(const fs::path& file) {
    // A bare name like "a.png" has no parent, so the path is made absolute before its folder is
    // taken.
    fs::path parent = fs::absolute(file).parent_path();
    return parent.empty() ? fs::path("/") : parent;
}

// Only the file name goes into the DOS path, because the drive letter already stands for the
// folder: 'D' and pics/A.PIC give D:\A.PIC.
std::string dos_path(char drive, const fs::path& file) {
    return std::string{drive, ':', '\\'} + file.filename().string();
}

// The picture is read through the machine's drive D, while the PNG is an ordinary host file and
// needs no DOS name.
int picture_to_png(StandIn& machine, const Options& o) {
    std::string in = dos_path('D', o.in), error;
    ScreenPicture picture;
    if (!load_picture(machine, in, false, &picture, &error)) return failed(o.in, error);

    Colour palette[16];
    // Three planes give 8 colours. load_picture refuses more than 4 planes, so the 16 palette
    // entries are enough.
    int colours = 1 << picture.planes;
    for (int i = 0; i < colours; ++i) palette[i] = shown(picture.colorMap[size_t(i)]);
    // Made only after the picture has loaded. From here on a plain return is enough to clean up,
    // since the destructor removes the file unless commit renamed it.
    PendingFile out;
    if (!out.create(fs::absolute(o.out), &error)) return failed(o.out, error);
    FILE* f = std::fopen(out.path().c_str(), "wb");
    if (!f) return failed(o.out, std::string("cannot write: ") + std::strerror(errno));
    bool ok = write_png(f, kWidth, kHeight, picture.pixels.data(), palette, colours, &error);
    // Closing writes the last bytes: a failure there is a failed write too.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = std::string("cannot write: ") + std::strerror(errno);
    }
    // The rename comes after the close, so the output's name never stands for a file with bytes
    // still unwritten.
    if (!ok || !out.commit(&error)) return failed(o.out, error);
    return 0;
}

int png_to_picture(StandIn& machine, const Options& o) {
    std::string error;
    ScreenPicture colours;
    int count = kColours;
    if (!o.palette.empty()) {
        // Only the header is read, as nothing but the colours is needed.
        if (!load_picture(machine, dos_path('F', o.palette), true, &colours, &error)) return failed(o.palette, error);
        // A palette picture of 2 planes offers 4 colours; one of 4 planes has 16, of which only
        // the first kColours are used.
        count = std::min(kColours, 1 << colours.planes);
    }
    RgbImage image;
    if (!read_png(o.in.string(), &image, &error)) return failed(o.in, error);

    ScreenPicture picture;
    // With a palette given the exact route is skipped, because the colours must then come from
    // that picture.
    bool exact = o.palette.empty() && take_exactly(image, &picture);
    if (!exact) {
        Fitted fitted = fit_to_screen(image);
        bool ok = o.palette.empty() ? quantise(fitted, o.dither, &picture, &error)
                                    : map_onto(fitted, colours.colorMap, count, o.dither, &picture, &error);
        if (!ok) return failed(o.in, error);
    }

    PendingFile out;
    if (!out.create(fs::absolute(o.out), &error)) return failed(o.out, error);
    // The machine writes to the fresh file's name on drive E, the output's own folder, and the
    // rename then happens on the host.
    if (!save_picture(machine, dos_path('E', out.name()), picture, o.ilbm, &error) || !out.commit(&error))
        return failed(o.out, error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::vector<fs::path> files;
    // These record that an option was given at all, so it can be refused when the output is a PNG.
    bool paletteGiven = false, ditherGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--version") {
            std::printf("%s %s\n", kName, STOPMO_VERSION);
            return 0;
        }
        if (a == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (a == "--ilbm") {
            o.ilbm = true;
        } else if (a == "--no-dither") {
            o.dither = false;
            ditherGiven = true;
        } else if (a == "--palette") {
            // The next argument is taken as the picture whatever it looks like, even if it starts
            // with a dash.
            if (++i == argc) return usage("--palette needs a picture");
            o.palette = argv[i];
            paletteGiven = true;
        } else if (a == "--") {
            // Everything after "--" is a file name, so names with a leading dash can be given.
            // Running i to the end also finishes the outer loop.
            for (++i; i < argc; ++i) files.emplace_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return usage("unknown option " + a);
        } else {
            // A lone "-" lands here too and is turned down later for having no known extension.
            files.emplace_back(a);
        }
    }
    if (files.size() != 2) return usage("give one IN and one OUT file");
    o.in = files[0];
    o.out = files[1];
    Kind in = kind_of(o.in), out = kind_of(o.out);
    for (const fs::path* p : {&o.in, &o.out})
        if (kind_of(*p) == Kind::Unknown)
            return usage(p->string() + ": not a .png, .pic, .bkg, .clp, .iff or .lbm file");
    // Unknown kinds are already gone, so two different kinds mean exactly one PNG and one picture.
    if (in == out) return usage("one of IN and OUT must be a PNG and the other a picture");
    if (out == Kind::Png && (o.ilbm || paletteGiven || ditherGiven))
        return usage("--ilbm, --palette and --no-dither are for writing pictures");
    // An empty name has no extension and is refused here, so from now on o.palette is empty
    // exactly when no palette was given. png_to_picture relies on that.
    if (paletteGiven && kind_of(o.palette) != Kind::Picture)
        return usage(o.palette.string() + ": the palette comes from a .pic, .bkg, .clp, .iff or .lbm picture");

    std::error_code ec;
    // With the error code passed, a folder that cannot be looked at counts as missing instead of
    // throwing.
    if (!fs::is_directory(folder_of(o.out), ec)) return failed(o.out, "no such folder");
    // Each file's folder gets a drive letter of its own, even if two are the same folder. F exists
    // only when there is a palette picture.
    std::map<char, std::string> drives{{'D', folder_of(o.in).string()}, {'E', folder_of(o.out).string()}};
    if (paletteGiven) drives['F'] = folder_of(o.palette).string();
    StandIn machine(drives);

    // The program can only reach files whose names DOS takes.
    struct Named {
        const fs::path* file;
        char drive;
    } named[] = {{&o.in, 'D'}, {&o.out, 'E'}, {&o.palette, 'F'}};
    for (const Named& n : named) {
        // PNGs are opened by the host and may have any name. An output picture is checked under
        // its final name, although it is first written under the fresh one.
        bool dosSide = n.drive == 'F' ? paletteGiven : kind_of(*n.file) == Kind::Picture;
        if (dosSide && !machine.name_accepted(dos_path(n.drive, *n.file)))
            return failed(*n.file, "DOS does not take this name.");
    }
    return in == Kind::Picture ? picture_to_png(machine, o) : png_to_picture(machine, o);
}
