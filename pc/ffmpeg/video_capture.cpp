// A camera runs at its own pace: a reader thread keeps the latest picture,
// and a grab takes whichever picture is newest. A camera that fails (refused,
// unplugged, silent) leaves the card without a signal and says why; the
// first grab after a short pause opens it again, so a camera plugged back
// in works without a restart.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

extern "C" {
#include <libavutil/error.h>
}

#include <atomic>
#include <cstdio>

#include "pc/ffmpeg/backend.h"
#include "pc/ffmpeg/video_ffmpeg.h"

namespace pc::ffmpeg {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a live input without a new picture is asked again.
constexpr milliseconds kPollEvery{5};
// How long the reader may take to start opening an input again.
constexpr milliseconds kPickUp{200};

class CaptureSource : public VideoSource {
public:
    explicit CaptureSource(CaptureInput input)
        : in_(std::move(input)), first_(in_.first_picture_ms), pause_(in_.retry_pause_ms) {
        thread_ = std::thread([this] { run(); });
    }

    ~CaptureSource() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        reader_stop_ = true;
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // After a failure the signal stays away until the camera has been
    // opened again; the first look after the pause has that done.
    bool signal() override {
        std::unique_lock<std::mutex> lock(mutex_);
        return state_ != State::Failed || reopened(lock);
    }

    std::string trouble() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return state_ == State::Failed ? in_.name + ": " + cause_ : std::string();
    }

    std::string description() override { return in_.description.empty() ? in_.name : in_.description; }

    bool picture(uint64_t, bool, LumaFrame& out) override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (state_ == State::Failed && !reopened(lock)) return false;
        bool settled = got_.wait_for(lock, first_, [&] { return (state_ == State::Streaming && have_) || state_ == State::Failed; });
        if (state_ == State::Streaming && have_) {
            out = latest_;
            return true;
        }
        // A camera that opens but sends nothing: given up on from here, as
        // the reader may sit in a read that never returns.
        if (!settled) fail_locked(no_frames());
        return false;
    }

private:
    enum class State { Opening, Streaming, Failed };

    // Once the pause after a failure is over, has the reader open the input
    // again, and waits for it to start on that (not for the first picture):
    // the camera then counts as having a signal, so that the look that opened
    // it can go on to a grab.
    bool reopened(std::unique_lock<std::mutex>& lock) {
        if (Clock::now() < failed_at_ + pause_) return false;
        retry_ = true;
        wake_.notify_all();
        // A reader still stuck in a read that never returns starts again
        // when it is back; the program does not wait for that.
        if (!idle_) return false;
        got_.wait_for(lock, kPickUp, [&] { return !retry_ || stop_; });
        return state_ != State::Failed;
    }

    void fail_locked(const std::string& cause) {
        if (state_ == State::Failed) return;
        state_ = State::Failed;
        cause_ = cause;
        failed_at_ = Clock::now();
        have_ = false;
        retry_ = false;
        reader_stop_ = true;
        got_.notify_all();
    }

    void fail(const std::string& cause) {
        std::lock_guard<std::mutex> lock(mutex_);
        fail_locked(cause);
    }

    void run() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                idle_ = true;
                if (state_ == State::Failed) wake_.wait(lock, [&] { return stop_ || retry_; });
                idle_ = false;
                if (stop_) return;
                state_ = State::Opening;
                retry_ = false;
                got_.notify_all();
                reader_stop_ = false;
            }
            read_until_failure();
        }
    }

    void read_until_failure() {
        FfmpegReader reader;
        reader.also_stop_on(&reader_stop_);
        if (!reader.open(in_.url, in_.format.c_str(), nullptr, in_.options, true)) {
            fail(reader.unsupported() ? "format not supported" : open_cause(reader.error()));
            return;
        }
        LumaFrame frame;
        int64_t pts;
        bool had_picture = false;
        Clock::time_point last = Clock::now();
        while (!reader_stop_) {
            int rc = reader.next(frame, &pts);
            if (rc == FfmpegReader::kNotYet) {if (Clock::now() - last > first_) {
                    fail(no_frames());
                    return;
                }
                std::this_thread::sleep_for(kPollEvery);
                continue;
            }
            if (rc != 1) { fail(reader.unsupported() ? "format not supported"
                     : had_picture       ? "the device went away"
                                         : open_cause(reader.error()));
                return;
            }
            had_picture = true; last = Clock::now();
            std::lock_guard<std::mutex> lock(mutex_);
            if (state_ == State::Failed) return;  // given up on meanwhile
            std::swap(latest_, frame);
            have_ = true;
            state_ = State::Streaming;
            got_.notify_all();
        }
    }

    std::string no_frames() const {
        long ms = long(first_.count());
        char text[48];
        if (ms % 1000 == 0)
            snprintf(text, sizeof text, "no frames in %ld second%s", ms / 1000, ms == 1000 ? "" : "s");
        else
            snprintf(text, sizeof text, "no frames in %.1f seconds", double(ms) / 1000);
        return text;
    }

    static std::string open_cause(int averror) {
        std::string cause = capture_open_trouble(-averror);
        if (!cause.empty()) return cause;
        if (averror == 0 || averror == AVERROR_EOF) return "the device went away";
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(averror, text, sizeof text);
        return std::string("cannot open: ") + text;
    }

    CaptureInput in_;
    milliseconds first_, pause_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable got_, wake_;
    State state_ = State::Opening;
    std::string cause_;
    Clock::time_point failed_at_{};
    bool have_ = false, retry_ = false, stop_ = false;
    bool idle_ = false;  // the reader waits to be told to open the input again
    LumaFrame latest_;
    std::atomic<bool> reader_stop_{false};  // the open input is given up on
};

}  // namespace

std::unique_ptr<VideoSource> capture(const CaptureInput& input) { return std::make_unique<CaptureSource>(input); }

}  // namespace pc::ffmpeg
