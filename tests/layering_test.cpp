// The layers kept apart: the system's folders reach the PC only through its
// service header, and the lower subsystems know no screen. Every include
// line of the tree is read; a line that breaks a rule fails with its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSystemFolders = {"shell", "movie", "ui",  "gfx",   "ems",
                                                 "player", "digitizer", "iff", "files", "paint"};
const std::vector<std::string> kLowerFolders = {"gfx", "ui", "iff", "ems", "movie"};
// What a system file may take from the platform: the services and the types.
const std::vector<std::string> kPcHeaders = {"pc/pc.h", "pc/types.h"};
// What a lower subsystem may take from the paint editor: the buffers and
// the windows other screens share.
const std::vector<std::string> kPaintShared = {"paint/editor_buffers.h", "paint/editor_windows.h"};
// Headers of the host's libraries and of POSIX, by their start.
const std::vector<std::string> kHostPrefixes = {
    "SDL",        "libavcodec/", "libavformat/", "libavutil/", "libavdevice/", "libswscale/", "libswresample/",
    "png.h",      "x86emu",      "unicorn/",     "unistd.h",   "fcntl.h",      "dirent.h",    "pthread.h",
    "signal.h",   "dlfcn.h",     "poll.h",       "termios.h",  "sys/",         "arpa/",       "netinet/",
    "spawn.h",    "glob.h",      "fnmatch.h",    "pwd.h",      "sched.h",      "semaphore.h", "linux/",
};

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool among(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The header an include line names, or "" for another line.
std::string included(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    i = line.find_first_of("\"<", i + 7);
    if (i == std::string::npos) return "";
    size_t end = line.find(line[i] == '"' ? '"' : '>', i + 1);
    return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

// Why a file in `folder` may not include `header`, or "" when it may.
std::string fault(const std::string& folder, const std::string& header) {
    if (!among(kSystemFolders, folder)) return "";
    if (starts_with(header, "host/")) return "a front-end header in a system folder";
    if (starts_with(header, "pc/") && !among(kPcHeaders, header))
        return "the machine's internals in a system folder (pc/pc.h and pc/types.h are its interface)";
    for (const auto& prefix : kHostPrefixes)
        if (starts_with(header, prefix)) return "a host library or POSIX header in a system folder";
    if (among(kLowerFolders, folder)) {
        if (starts_with(header, "player/")) return "a screen folder below the screens";
        if (starts_with(header, "paint/") && !among(kPaintShared, header))
            return "the paint editor below the screens (only its two shared headers may be used)";
    }
    return "";
}

TEST(Layering, RulesTellIncludesApart) {
    struct Case {
        const char* line;
        const char* folder;
        bool allowed;
    } cases[] = {
        {"#include \"pc/pc.h\"", "gfx", true},
        {"#include \"pc/types.h\"  // FarPtr", "shell", true},
        {"#include <cstring>", "movie", true},
        {"#include \"pc/machine.h\"", "ui", false},
        {"#include \"pc/vga.h\"", "player", false},
        {"#include \"host/launcher.h\"", "shell", false},
        {"#include <SDL2/SDL.h>", "files", false},
        {"#  include <libavformat/avformat.h>", "digitizer", false},
        {"#include <unistd.h>", "iff", false},
        {"#include <sys/stat.h>", "paint", false},
        {"#include \"player/player.h\"", "movie", false},
        {"#include \"player/player.h\"", "shell", true},
        {"#include \"paint/editor_buffers.h\"", "gfx", true},
        {"#include \"paint/editor_windows.h\"", "ems", true},
        {"#include \"paint/editor_state.h\"", "ui", false},
        {"#include \"paint/editor_state.h\"", "shell", true},
        {"#include \"pc/machine.h\"", "host", true},
        {"#include <SDL2/SDL.h>", "tests", true},
    };
    for (const auto& c : cases) {
        std::string header = included(c.line);
        ASSERT_FALSE(header.empty()) << c.line;
        EXPECT_EQ(fault(c.folder, header).empty(), c.allowed) << c.folder << ": " << c.line;
    }
    EXPECT_EQ(included("// #include is how a file names another"), "");
    EXPECT_EQ(included("int included = 0;"), "");
}

TEST(Layering, TheTreeKeepsItsLayers) {
    const fs::path root = STOPMO_SOURCE_DIR;
    size_t files = 0;
    for (const auto& folder : kSystemFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
            ++files;
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::string header = included(line);
                if (header.empty()) continue;
                std::string why = fault(folder, header);
                if (!why.empty())
                    ADD_FAILURE() << fs::relative(path, root).string() << ":" << number << ": " << line << "\n  "
                                  << why;
            }
        }
    }
    // The check read the tree, not an empty folder.
    EXPECT_GT(files, 0u);
}

}  // namespace
