/*
 * Provides drive C: when the configuration does not map it. ensure_drive_c picks the per-user
 * path, lets seed_folder create and fill it, and enters it in the configuration only after that
 * succeeded. Failures return false with a message in error and leave the drive map as it was.
 */
#include "host/data_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/shipped_files.h"

namespace host {

namespace fs = std::filesystem;

std::string default_c_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) return (fs::path(xdg) / "stopmo" / "C").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "stopmo" / "C").string();
    return "";
}

bool seed_folder(const std::string& folder, std::string* error) {
    std::error_code ec;
    fs::path target(folder);
    // Existence is the whole test: the contents of a folder already there are neither checked nor
    // refreshed.
    if (fs::exists(target, ec)) return true;
    fs::path staging = target;
    // The process id keeps two simultaneous starts apart: C becomes, say, C.new-1234 in the same
    // parent folder, so the later rename stays within one directory.
    staging += ".new-" + std::to_string(getpid());
    // A leftover of the same name must go first, since create_directories returns false for a
    // folder that already exists.
    fs::remove_all(staging, ec);
    if (!fs::create_directories(staging, ec)) {
        *error = "cannot make the folder " + staging.string() + ": " + ec.message();
        return false;
    }
    unsigned count = 0;
    const ShippedFile* files = shipped_files(&count);
    for (unsigned i = 0; i < count; ++i) {
        std::ofstream out(staging / files[i].name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(files[i].data), std::streamsize(files[i].size));
        out.close();
        // Tested after close, because buffered data may not reach the disk until then and a full
        // disk can show up that late.
        if (!out) {
            *error = "cannot write " + (staging / files[i].name).string();
            fs::remove_all(staging, ec);
            return false;
        }
    }
    fs::rename(staging, target, ec);
    if (ec) {
        fs::remove_all(staging, ec);
        // Another start may have made it meanwhile; that one is as good.
        if (fs::is_directory(target, ec)) return true;
        *error = "cannot make the folder " + folder;
        return false;
    }
    return true;
}

bool ensure_drive_c(pc::Config* config, std::string* error) {
    if (config->drives.count('C')) return true;
    std::string folder = default_c_folder();
    if (folder.empty()) {
        *error = "neither XDG_DATA_HOME nor HOME is set: give drive C: with --drive C=DIR";
        return false;
    }
    if (!seed_folder(folder, error)) return false;
    config->drives['C'] = folder;
    return true;
}

}  // namespace host
