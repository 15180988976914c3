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

// Fills a CameraDevice for a path by questioning the device itself. query_camera opens the node,
// reads what it can do, tests whether it is in use, then walks its pixel formats; sizes_of adds
// each format's sizes and each size's frame intervals. The walks count an index up until the
// request fails, which is how V4L2 ends a list, so xioctl repeats a call that a signal broke off,
// lest a list be cut short. The descriptor lives only inside query_camera, which closes it on each
// way out. camera_device_paths finds the nodes by name without opening them.
int xioctl(int fd, unsigned long request, void* arg) {
    int rc;
    do rc = ioctl(fd, request, arg);
    while (rc < 0 && errno == EINTR);
    return rc;
}

// Discrete sizes and rates as they are; from a range, the card's choice
// inside it (and the largest size, which the listing shows).
std::vector<CameraSize> sizes_of(int fd, uint32_t fourcc) {
    std::vector<CameraSize> sizes;
    v4l2_frmsizeenum fs{};
    fs.pixel_format = fourcc;
    for (fs.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMESIZES, &fs) == 0; ++fs.index) {
        if (fs.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            sizes.push_back({int(fs.discrete.width), int(fs.discrete.height), {}});
            continue;
        }
        const v4l2_frmsize_stepwise& r = fs.stepwise;
        CameraSize pick = size_in_range({int(r.min_width), int(r.max_width), int(r.step_width), int(r.min_height),
                                         int(r.max_height), int(r.step_height)});
        sizes.push_back(pick);
        // The largest size is added only when it differs from the pick, so no size stands in the
        // list twice.
        if (pick.width != int(r.max_width) || pick.height != int(r.max_height))
            sizes.push_back({int(r.max_width), int(r.max_height), {}});
        // A range is a driver's one answer for the format, given at index 0.
        break;
    }
    // The sizes are complete before this pass, so the references stay valid while intervals are
    // added in place.
    for (CameraSize& size : sizes) {
        v4l2_frmivalenum fi{};
        fi.pixel_format = fourcc;
        fi.width = uint32_t(size.width);
        fi.height = uint32_t(size.height);
        for (fi.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &fi) == 0; ++fi.index) {
            if (fi.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
                size.intervals.push_back({fi.discrete.numerator, fi.discrete.denominator});
            } else {
                // A continuous range takes any interval inside it.
                bool any = fi.type == V4L2_FRMIVAL_TYPE_CONTINUOUS;
                // Intervals are seconds per picture: 1/30 means 30 pictures a second, so the
                // range's min is its fastest rate.
                size.intervals.push_back(
                    interval_in_range({fi.stepwise.min.numerator, fi.stepwise.min.denominator},
                                      {fi.stepwise.max.numerator, fi.stepwise.max.denominator},
                                      any ? CameraInterval{} : CameraInterval{fi.stepwise.step.numerator,
                                                                              fi.stepwise.step.denominator}));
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
    // With an error code instead of exceptions, an unreadable /dev just ends the walk with what
    // was found so far.
    for (fs::directory_iterator it("/dev", ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind("video", 0) != 0 || name.size() == 5) continue;
        char* rest = nullptr;
        long n = std::strtol(name.c_str() + 5, &rest, 10);
        // Text left after the number rules a name out: "video0" passes, "video0x" does not.
        if (*rest) continue;
        found.emplace_back(n, it->path().string());
    }
    // Pairs sort by number first, so video2 comes before video10; sorted as text they would change
    // places.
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
        // Kept at once, since the calls below may overwrite errno.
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
    // capabilities speaks for the whole physical device, device_caps for this node alone. Without
    // the choice, a camera's metadata node could pass for one that captures.
    uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    d.capture = (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
    // A camera another program streams from opens, but refuses buffers to
    // anyone else: asked for none, it tells at once that it is busy.
    v4l2_requestbuffers none{};
    none.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    none.memory = V4L2_MEMORY_MMAP;
    // Only EBUSY ends the query here; after another error the formats are still asked for.
    if (d.capture && xioctl(fd, VIDIOC_REQBUFS, &none) != 0 && errno == EBUSY) {
        d.trouble = capture_open_trouble(EBUSY);
        ::close(fd);
        return d;
    }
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
