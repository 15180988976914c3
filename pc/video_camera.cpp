// A camera runs at its own pace: a reader thread keeps the latest picture,
// and a grab takes whichever picture is newest. A camera that stops
// delivering (unplugged, refused) has lost its signal for good.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "pc/video_ffmpeg.h"

namespace pc {

namespace {

class CameraSource : public VideoSource {
public:
    ~CameraSource() override {
        stop_ = true;
        reader_.interrupt();
        if (thread_.joinable()) thread_.join();
    }

    bool open(const std::string& device, std::string* why) {
        if (!reader_.open(device, "video4linux2", why)) return false;
        thread_ = std::thread([this] { run(); });
        return true;
    }

    bool signal() override { return !failed_; }

    bool picture(uint64_t, bool, LumaFrame& out) override {
        std::unique_lock<std::mutex> lock(mutex_);
        // A camera just opened takes a moment for its first picture.
        ready_.wait_for(lock, std::chrono::seconds(2), [this] { return have_ || failed_; });
        if (!have_) {
            failed_ = true;
            return false;
        }
        out = latest_;
        return true;
    }

private:
    void run() {
        LumaFrame frame;
        int64_t pts;
        while (!stop_) {
            if (reader_.next(frame, &pts) != 1) break;
            std::lock_guard<std::mutex> lock(mutex_);
            std::swap(latest_, frame);
            have_ = true;
            ready_.notify_all();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        failed_ = true;
        ready_.notify_all();
    }

    FfmpegReader reader_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ready_;
    LumaFrame latest_;
    bool have_ = false;
    std::atomic<bool> failed_{false}, stop_{false};
};

}  // namespace

std::unique_ptr<VideoSource> make_camera_source(const std::string& device, std::string* why) {
    auto source = std::make_unique<CameraSource>();
    if (!source->open(device, why)) return make_dead_source();
    return source;
}

}  // namespace pc
