// A whole-program run in the test's own process: a fresh drive C: holding
// the shipped files, and the launcher's settings for a headless run on it.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/options.h"
#include "host/shipped_files.h"

namespace testsupport {

// A folder named after `name` and this process, emptied and seeded as a
// user's drive C: is on first start.
inline std::filesystem::path seeded_drive(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    unsigned n = 0;
    const host::ShippedFile* files = host::shipped_files(&n);
    for (unsigned i = 0; i < n; ++i)
        std::ofstream(dir / files[i].name, std::ios::binary)
            .write(reinterpret_cast<const char*>(files[i].data), std::streamsize(files[i].size));
    return dir;
}

// Headless, 20 seconds at most, drive C: on `drive`.
inline host::Settings headless_on(const std::filesystem::path& drive) {
    host::Settings s;
    s.headless = true;
    s.timeout_s = 20;
    s.config.drives['C'] = drive.string();
    return s;
}

}  // namespace testsupport
