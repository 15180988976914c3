// A camera without a camera: a named pipe that raw pictures are written
// into, read through the same capture path as a camera device. It can stay
// silent, hang up (the device went away) and come back.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "pc/video_backend.h"

namespace testsupport {

class StandInCamera {
public:
    // One picture, as the pixel format lays it out, sent again and again;
    // "mjpeg": one JPEG.
    StandInCamera(std::string path, int width, int height, std::string pixel_format, std::vector<uint8_t> picture)
        : path_(std::move(path)), width_(width), height_(height), format_(std::move(pixel_format)),
          picture_(std::move(picture)) {
        signal(SIGPIPE, SIG_IGN);  // a reader that hangs up is an error, not the end of the tests
        unlink(path_.c_str());
        mkfifo(path_.c_str(), 0600);
    }
    ~StandInCamera() {
        hang_up();
        // A reader still waiting to open the pipe is let go: it opens, finds
        // the end at once and gives up.
        int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        unlink(path_.c_str());
    }

    // Waits for the reader and then sends pictures (or, silent, nothing).
    void plug_in(bool silent = false) {
        hang_up();
        stop_ = false;
        thread_ = std::thread([this, silent] { serve(silent); });
    }
    void hang_up() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    // A grab waits for the first picture as long as the camera is given to
    // send one, unless told otherwise.
    pc::CaptureInput input(int first_picture_ms = 500, int retry_pause_ms = 100, int start_grace_ms = -1) const {
        pc::CaptureInput in;
        in.url = path_;
        // Raw pictures need their layout given; JPEGs carry their own.
        in.format = format_ == "mjpeg" ? "mjpeg" : "rawvideo";
        in.options = {{"video_size", std::to_string(width_) + "x" + std::to_string(height_)},
                      {"pixel_format", format_},
                      {"framerate", "25"}};
        in.name = "stand-in";
        in.first_picture_ms = first_picture_ms;
        in.retry_pause_ms = retry_pause_ms;
        in.start_grace_ms = start_grace_ms < 0 ? first_picture_ms : start_grace_ms;
        return in;
    }

private:
    void serve(bool silent) {
        int fd = -1;
        // Not blocking, so that a reader that never comes does not hold the tests.
        while (!stop_ && (fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK)) < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (fd < 0) return;
        size_t sent = 0;
        while (!stop_) {
            if (silent) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            ssize_t n = ::write(fd, picture_.data() + sent, picture_.size() - sent);
            if (n < 0 && errno != EAGAIN) break;
            if (n > 0) sent = (sent + size_t(n)) % picture_.size();
            if (n <= 0 || sent == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(fd);
    }

    std::string path_;
    int width_, height_;
    std::string format_;
    std::vector<uint8_t> picture_;
    std::thread thread_;
    std::atomic<bool> stop_{true};
};

}  // namespace testsupport
