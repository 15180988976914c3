// A headless PC for the fuzzing runs: drive C: in a folder of this process's
// own, in the program's planar mode, bound for the program's calls. Made
// once and kept for the whole run; every input resets what it touches.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pc/machine.h"
#include "pc/pc.h"

namespace fuzz {

namespace fs = std::filesystem;

inline fs::path run_folder() {
    static const fs::path p = fs::temp_directory_path() / ("stopmo_fuzz_" + std::to_string(::getpid()));
    return p;
}

inline pc::Config config(const fs::path& drive) {
    pc::Config c;
    c.headless = true;
    c.drives['C'] = drive.string();
    return c;
}

inline void write_file(const fs::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

struct Machine {
    fs::path drive;
    pc::Machine m;
    explicit Machine(fs::path d = run_folder() / "C") : drive((fs::create_directories(d), d)), m(config(drive)) {
        pc::bind(&m);
        pc::REGS r{};
        r.x.ax = 0x000D;
        pc::int86(0x10, &r, &r);
        std::atexit([] { std::error_code ec; fs::remove_all(run_folder(), ec); });
    }
};

}  // namespace fuzz
