// A whole movie folder through the movie tool's reader, every exposure then
// shown as the player shows it. The input is the folder's files one after
// another: a byte naming the file (the sheet, the background or frame n),
// a 16-bit big-endian length, then that many bytes.
#include <filesystem>
#include <string>

#include "fuzz_machine.h"
#include "movie/sheet.h"
#include "tools/movie/exposure_picture.h"
#include "tools/movie/movie_machine.h"
#include "tools/movie/movie_read.h"

namespace {

namespace fs = std::filesystem;

// File k of the folder M.SXM: 0 the sheet, 1 the background, 2 and on
// the frames 1 to kFrames.
constexpr int kFrames = 6;

std::string file_name(uint8_t k) {
    k = uint8_t(k % (kFrames + 2));
    if (k == 0) return "M.XSH";
    if (k == 1) return "M.BKG";
    return "M" + std::to_string(k - 1) + ".PIC";
}

void unpack(const uint8_t* data, size_t size, const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    size_t at = 0;
    while (at + 3 <= size) {
        std::string name = file_name(data[at]);
        size_t length = size_t(data[at + 1]) << 8 | data[at + 2];
        at += 3;
        if (length > size - at) length = size - at;
        fuzz::write_file(folder / name, data + at, length);
        at += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path parent = (fs::create_directories(fuzz::run_folder() / "D"), fuzz::run_folder() / "D");
    static const bool cleared = (std::atexit([] {
                                     std::error_code ec;
                                     fs::remove_all(fuzz::run_folder(), ec);
                                 }),
                                 true);
    (void)cleared;
    unpack(data, size, parent / "M.SXM");
    movietool::MovieReport report;
    {
        // As the check reads it: every picture, whatever fails.
        movietool::MovieMachine machine(parent);
        if (!machine.choose("M")) __builtin_trap();
        read_movie(machine, true, &report);
    }
    // As an export reads it: up to the first failure, and on a whole movie
    // every exposure shown.
    movietool::MovieMachine machine(parent);
    if (!machine.choose("M")) __builtin_trap();
    read_movie(machine, false, &report);
    if (!report.whole()) return 0;
    movietool::Colours colours;
    movietool::load_player_palette(machine, &colours);
    movietool::ShownPicture picture;
    for (uint16_t e = 0; e < exposureSheet.count; ++e) {
        movietool::show_exposure_picture(machine, e, &picture);
        for (uint8_t p : picture.pixels)
            if (p > 15) __builtin_trap();
    }
    return 0;
}
