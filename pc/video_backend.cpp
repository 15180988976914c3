#include "pc/video_backend.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace pc {

namespace fs = std::filesystem;

namespace {

fs::path program_folder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

struct Loaded {
    const VideoBackend* backend = nullptr;
    std::string why;
};

Loaded load() {
    Loaded r;
    fs::path here = program_folder();
    if (here.empty()) {
        r.why = "cannot find the program's own folder to load " + std::string(kVideoModuleName);
        return r;
    }
    // Only the program's own copies: beside it (the build tree, or a program
    // run from an unpacked folder) and where an install puts it. No search
    // path, so nothing from the environment decides what code is loaded.
    std::string errors;
    for (const fs::path& candidate : {here / kVideoModuleName, here / ".." / "lib" / "stopmo" / kVideoModuleName}) {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // Usually one of FFmpeg's libraries is missing; dlerror names it.
            const char* e = dlerror();
            errors += std::string(errors.empty() ? "" : "; ") + (e ? e : candidate.string());
            continue;
        }
        auto entry = reinterpret_cast<VideoBackendEntry>(dlsym(handle, kVideoModuleEntry));
        const VideoBackend* backend = entry ? entry(kVideoBackendVersion) : nullptr;
        if (!backend) {
            errors += std::string(errors.empty() ? "" : "; ") + candidate.string() + " is from another build";
            dlclose(handle);
            continue;
        }
        // Kept loaded for the rest of the run: its sources live as long as the card.
        r.backend = backend;
        return r;
    }
    r.why = "video files and cameras need " + std::string(kVideoModuleName) + " and FFmpeg's libraries: " +
            (errors.empty() ? std::string(kVideoModuleName) + " is not installed beside the program" : errors);
    return r;
}

}  // namespace

const VideoBackend* video_backend(std::string* why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.backend && why) *why = loaded.why;
    return loaded.backend;
}

}  // namespace pc
