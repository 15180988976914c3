// The video sources that need FFmpeg (video files, still pictures other than
// PNG, cameras) live in a module of their own, stopmo-video.so, loaded the
// first time such a source is named. A start with the test scene or a PNG
// never loads FFmpeg's libraries, and a machine without them still runs:
// the card then has no signal and says why.
#pragma once
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pc/video_source.h"

namespace pc {

// A live input read through one of FFmpeg's input formats: a camera device
// through "video4linux2", or a stand-in with the same behaviour (a named
// pipe of raw pictures through "rawvideo").
struct CaptureInput {
    std::string url;
    std::string format;
    std::vector<std::pair<std::string, std::string>> options;  // the input format's own
    std::string name;             // as messages name the source
    std::string description;      // the mode asked for, for the log ("/dev/video0 yuyv422 640x480 at 30 fps")
    int first_picture_ms = 10000;  // no picture for this long: the camera sends nothing
    int retry_pause_ms = 1000;     // after a failure, a look after this opens it again
    int start_grace_ms = 600;      // a grab this soon after opening waits for the first picture
    // Asked on the program's thread before each opening: looks at the device
    // and sets the options and the description for the mode to ask of it;
    // false (and *why) when the device cannot be used now. Unset: the options
    // stand as given.
    std::function<bool(CaptureInput& input, std::string* why)> prepare;
};

struct VideoBackend {
    std::unique_ptr<VideoSource> (*video_file)(const std::string& path, std::string* why);
    std::unique_ptr<VideoSource> (*capture)(const CaptureInput& input);
    bool (*still_luma)(const std::string& path, LumaFrame& out, std::string* why);
    bool (*is_still_picture)(const std::string& path);
};

// Bumped whenever VideoBackend or the types it carries change, so a module
// left over from another build is refused rather than called wrongly.
constexpr int kVideoBackendVersion = 2;
constexpr const char* kVideoModuleName = "stopmo-video.so";
constexpr const char* kVideoModuleEntry = "stopmo_video_backend";
using VideoBackendEntry = const VideoBackend* (*)(int version);

// The module, loaded on the first call; null (with *why, when given, saying
// what is missing) when it cannot be had. It is looked for beside the
// program and in ../lib/stopmo from it, nowhere else.
const VideoBackend* video_backend(std::string* why);

// What the host's error number (errno) from opening a capture input means
// to the user. Used on both sides of the module boundary.
inline std::string capture_open_trouble(int error_number) {
    switch (error_number) {
        case EPERM:
        case EACCES:
            return "cannot open: permission denied (is your user in the video group?)";
        case EBUSY:
            return "cannot open: busy (another program may be using it)";
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return "cannot open: no such device";
        case EINVAL:  // the device refuses the pictures asked of it
        case ENOSYS:
            return "format not supported";
        default: return "";  // the caller says it in FFmpeg's words
    }
}

}  // namespace pc
