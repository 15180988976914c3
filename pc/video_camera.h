// Camera devices as the host shows them (V4L2's /dev/video*): what each can
// deliver, which of its modes the card uses, and the listing the launcher
// prints for --camera list.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc {

struct CameraInterval {
    uint32_t num = 0, den = 0;  // seconds a picture: num / den
    double fps() const { return num ? double(den) / num : 0; }
};

struct CameraSize {
    int width = 0, height = 0;
    std::vector<CameraInterval> intervals;
};

struct CameraFormat {
    uint32_t fourcc = 0;
    std::string description;  // the driver's
    std::vector<CameraSize> sizes;
};

struct CameraDevice {
    std::string path;
    std::string name;     // the driver's name of the card ("USB Camera")
    std::string driver;   // the driver's own name ("uvcvideo")
    std::string trouble;  // set when it could not be asked
    bool capture = true;  // false: a node without pictures (metadata and the like)
    std::vector<CameraFormat> formats;
};

// What the card asks of a camera, in FFmpeg's words for its capture input.
struct CameraMode {
    std::string pixel_format;  // "yuyv422", "mjpeg", ...
    int width = 0, height = 0;
    CameraInterval interval;
    std::string text() const;  // "yuyv422 640x480 at 30 fps"
};

// The four letters of a V4L2 pixel format ("YUYV").
std::string fourcc_text(uint32_t fourcc);
// FFmpeg's name for what a device delivers as fourcc, or "" when the card
// cannot take it.
std::string ffmpeg_pixel_format(uint32_t fourcc);

// The camera devices there are, in number order, and what one can deliver.
std::vector<std::string> camera_device_paths();
CameraDevice query_camera(const std::string& path);

// What a device offers as a range (V4L2's stepwise or continuous sizes).
struct CameraSizeRange {
    int min_width = 0, max_width = 0, step_width = 0;
    int min_height = 0, max_height = 0, step_height = 0;
};
// The size the card takes from a range: the 4:3 size nearest 640 x 480 of
// at least 512 x 400; without one, the size of the range nearest 640 x 480.
CameraSize size_in_range(const CameraSizeRange& range);
// The picture interval the card takes from a range (fastest, slowest,
// step; a zero step: any): the rate nearest 30 at or under it, or the
// slowest when every rate is faster.
CameraInterval interval_in_range(CameraInterval fastest, CameraInterval slowest, CameraInterval step);

// The mode the card uses: the one closest to the 4:3 of the card's picture
// among those at least 512 x 400 (the largest when none is), then the
// smaller, then the faster, then the uncompressed. None when the device
// delivers nothing the card can take.
std::optional<CameraMode> choose_camera_mode(const CameraDevice& device);

// Why a device cannot be used as it is: empty when it can ("nothing the
// card can take: it sends Z16").
std::string camera_refusal(const CameraDevice& device);

// The text of --camera list for these devices.
std::string camera_list_text(const std::vector<CameraDevice>& devices);

}  // namespace pc
