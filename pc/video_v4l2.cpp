// Asking the host's camera devices what they deliver, through V4L2's queries.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "pc/video_backend.h"
#include "pc/video_camera.h"

namespace pc {

namespace {

namespace fs = std::filesystem;

// Finds the host's camera nodes and asks each what it can deliver. camera_device_paths only lists
// names; query_camera opens one node, reads its capabilities and walks its formats, and sizes_of
// adds the sizes and frame intervals of each format. The driver is asked for index 0, 1, 2 and so
// on until it refuses, which is the normal end of a list. Requests go through xioctl, which
// repeats a call broken off by a signal, so that an interruption isn't mistaken for that end.
int xioctl(int fd, unsigned long request, void* arg) {
    int rc;
    do rc = ioctl(fd, request, arg);
    while (rc < 0 && errno == EINTR);
    return rc;
}

// Discrete sizes as they are; for a range of sizes, the card's favourite
// inside it and the largest.
std::vector<CameraSize> sizes_of(int fd, uint32_t fourcc) {
    std::vector<CameraSize> sizes;
    // Inside this function fs is this query structure and hides the filesystem alias.
    v4l2_frmsizeenum fs{};
    fs.pixel_format = fourcc;
    for (fs.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMESIZES, &fs) == 0; ++fs.index) {
        if (fs.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            sizes.push_back({int(fs.discrete.width), int(fs.discrete.height), {}});
            continue;
        }
        const v4l2_frmsize_stepwise& r = fs.stepwise;
        // A size must lie on the driver's grid, counted from the minimum: with minimum 160 and
        // step 16, width 640 fits as 480 is a multiple of 16. A step of 0 is taken as no
        // restriction, which also avoids dividing by zero.
        auto fits = [&](uint32_t w, uint32_t h) {
            return w >= r.min_width && w <= r.max_width && h >= r.min_height && h <= r.max_height &&
                   (r.step_width == 0 || (w - r.min_width) % r.step_width == 0) &&
                   (r.step_height == 0 || (h - r.min_height) % r.step_height == 0);
        };
        if (fits(640, 480)) sizes.push_back({640, 480, {}});
        sizes.push_back({int(r.max_width), int(r.max_height), {}});
        // A range is described whole by its first entry, so there is nothing more to enumerate.
        break;
    }
    // Intervals depend on format and size together, so they are asked for once the sizes are
    // known.
    for (CameraSize& size : sizes) {
        v4l2_frmivalenum fi{};
        fi.pixel_format = fourcc;
        fi.width = uint32_t(size.width);
        fi.height = uint32_t(size.height);
        for (fi.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &fi) == 0; ++fi.index) {
            if (fi.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
                size.intervals.push_back({fi.discrete.numerator, fi.discrete.denominator});
            } else {
                // The shortest interval stands for the range, that is, the highest frame rate.
                size.intervals.push_back({fi.stepwise.min.numerator, fi.stepwise.min.denominator});
                break;
            }
        }
    }
    return sizes;
}

}  // namespace

std::vector<std::string> camera_device_paths() {
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it("/dev", ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // A bare "video" has no digits; strtol would give 0 and leave no rest, so it would pass
        // for device 0.
        if (name.rfind("video", 0) != 0 || name.size() == 5) continue;
        char* rest = nullptr;
        long n = std::strtol(name.c_str() + 5, &rest, 10);
        // Digits must run to the end of the name: "video4linux" is passed over.
        if (*rest) continue;
        found.emplace_back(n, it->path().string());
    }
    // Sorting on the number puts video2 before video10, which sorting by name would not.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(f.second);
    return paths;
}

CameraDevice query_camera(const std::string& path) {
    CameraDevice d;
    d.path = path;
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, since the calls that follow may change errno.
        int e = errno;
        d.trouble = capture_open_trouble(e);
        if (d.trouble.empty()) d.trouble = std::string("cannot open: ") + strerror(e);
        return d;
    }
    v4l2_capability cap{};
    if (xioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) {
        d.trouble = "not a video device";
        d.capture = false;
        ::close(fd);
        return d;
    }
    d.name = reinterpret_cast<const char*>(cap.card);
    d.driver = reinterpret_cast<const char*>(cap.driver);
    // capabilities covers the whole device, device_caps just this node. Where the driver fills
    // both, the node's own must decide, or a camera's metadata node would pass for a capture node.
    uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    d.capture = (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
    if (d.capture) {
        v4l2_fmtdesc fd_desc{};
        fd_desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        for (fd_desc.index = 0; xioctl(fd, VIDIOC_ENUM_FMT, &fd_desc) == 0; ++fd_desc.index) {
            CameraFormat f;
            f.fourcc = fd_desc.pixelformat;
            f.description = reinterpret_cast<const char*>(fd_desc.description);
            f.sizes = sizes_of(fd, f.fourcc);
            d.formats.push_back(std::move(f));
        }
    }
    ::close(fd);
    return d;
}

}  // namespace pc
