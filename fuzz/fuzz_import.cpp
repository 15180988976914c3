// Any file as the import takes it: through the frame source (the one
// opener of media from outside, or the PNG reader), fitted to the screen,
// put on colours chosen for it, then written as a picture of the program
// and read back, which must give the same pixels and colours.
#include <filesystem>

#include "fuzz_machine.h"
#include "tools/convert/fit.h"
#include "tools/convert/picture_file.h"
#include "tools/convert/standin.h"
#include "tools/movie/frame_source.h"
#include "tools/movie/movie_colours.h"

namespace {

// A video's first few pictures tell the fuzzer what the rest would.
constexpr int kPicturesTried = 3;

void write_and_read_back(convert::StandIn& machine, const movietool::FrameColours& colours,
                         const std::vector<uint8_t>& pixels) {
    convert::ScreenPicture picture;
    picture.pixels = pixels;
    for (int i = 0; i < 8; ++i) picture.colorMap[size_t(i)] = colours.map[size_t(i)];
    std::string error;
    if (!convert::save_picture(machine, "F:\\BACK.PIC", picture, false, &error)) __builtin_trap();
    convert::ScreenPicture again;
    if (!convert::load_picture(machine, "F:\\BACK.PIC", false, &again, &error)) __builtin_trap();
    if (again.planes != 3 || again.pixels != picture.pixels) __builtin_trap();
    for (int i = 0; i < 8; ++i)
        if (!(again.colorMap[size_t(i)] == picture.colorMap[size_t(i)])) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::fs::path folder = (fuzz::fs::create_directories(fuzz::run_folder() / "F"),
                                          fuzz::run_folder() / "F");
    static convert::StandIn machine({{'F', folder.string()}});
    static const bool cleared = (std::atexit([] {
                                     std::error_code ec;
                                     fuzz::fs::remove_all(fuzz::run_folder(), ec);
                                 }),
                                 true);
    (void)cleared;
    machine.machine.log.clear();
    const fuzz::fs::path file = folder / "IN";
    fuzz::write_file(file, data, size);
    movietool::FrameSource source;
    std::string error;
    if (!source.open(file.string(), &error)) return 0;
    convert::RgbImage image;
    for (int n = 0; n < kPicturesTried && source.next(&image, &error) == 1; ++n) {
        convert::Fitted fitted = convert::fit_to_screen(image);
        movietool::FrameColours colours;
        if (!movietool::choose_colours({&fitted}, false, &colours, &error)) continue;
        std::vector<uint8_t> pixels;
        movietool::put_on_colours(fitted, colours, {}, n % 2 == 0, &pixels);
        for (uint8_t p : pixels)
            if (p >= colours.count) __builtin_trap();
        write_and_read_back(machine, colours, pixels);
    }
    return 0;
}
