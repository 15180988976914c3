// A camera runs at its own pace: a reader thread opens it, starts its stream
// and keeps the latest picture, and a grab takes whichever picture is newest.
// Nothing the program waits for runs on its own thread but a short look at
// the device before each opening and the closing when it is let go; a grab
// soon after the opening waits a little (sleeping) for the first picture,
// later ones never wait.
//
// The camera is taken at the first look and let go when the program has no
// more use for it (release), so that it neither streams nor is held while
// the program is elsewhere. A camera that fails (refused, unplugged, silent)
// leaves the card without a signal and says why; a look after a short pause
// opens it again, so a camera plugged back in works without a restart.
// Pictures that come broken are passed over and counted; only a device that
// is gone ends the stream.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

extern "C" {
#include <libavutil/error.h>
}

#include "pc/ffmpeg/backend.h"
#include "pc/ffmpeg/video_ffmpeg.h"

namespace pc::ffmpeg {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a live input without a new picture is asked again.
constexpr milliseconds kPollEvery{5};
// How long letting go of a camera waits for the reader to have closed it.
constexpr milliseconds kCloseWait{500};

std::string seconds_text(milliseconds ms) {
    long n = long(ms.count());
    char text[48];
    if (n % 1000 == 0)
        snprintf(text, sizeof text, "%ld second%s", n / 1000, n == 1000 ? "" : "s");
    else
        snprintf(text, sizeof text, "%.1f seconds", double(n) / 1000);
    return text;
}

class CaptureSource : public VideoSource {
public:
    explicit CaptureSource(CaptureInput input)
        : in_(std::move(input)), first_(in_.first_picture_ms), pause_(in_.retry_pause_ms),
          grace_(in_.start_grace_ms) {
        thread_ = std::thread([this] { run(); });
    }

    ~CaptureSource() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            ++attempt_;
            attempt_now_ = attempt_;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // A camera that is starting counts as having a signal: the card's pulses
    // are there, its picture not yet.
    bool signal() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return look();
    }

    std::string trouble() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return why_;
    }

    // Said at each opening instead.
    std::string description() override { return {}; }

    bool picture(uint64_t, bool next, LumaFrame& out) override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!look()) return false;
        if (state_ == State::Starting && next) {
            got_.wait_until(lock, started_at_ + grace_, [&] { return state_ != State::Starting || stop_; });
        }
        if (state_ == State::Streaming) {
            out = latest_;
            say_damaged();
            return true;
        }
        if (state_ == State::Starting && !next) {
            // A look at the signal only: the pulses are there, a black picture.
            std::fill(out.y.begin(), out.y.end(), uint8_t(0));
            return true;
        }
        if (state_ == State::Starting) why_ = in_.name + ": no picture yet (the camera is starting)";
        else why_ = in_.name + ": " + cause_;
        return false;
    }

    void release() override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (state_ == State::Closed) return;
        say_damaged();
        ++attempt_;
        attempt_now_ = attempt_;
        bool was_open = state_ != State::Failed;
        state_ = State::Closed;
        wake_.notify_all();
        // Closing a device takes the reader a moment; one stuck in a read
        // that never returns is not waited for beyond that.
        got_.wait_for(lock, kCloseWait, [&] { return !reading_; });
        if (was_open && reports_) reports_->log("card source let go: " + in_.name);
    }

private:
    enum class State { Closed, Starting, Streaming, Failed };

    // With the lock held: opens the camera when it is closed, or when it
    // failed and the pause after that is over; a failure is seen by at least
    // one look before that, so that its reason is always said. False while
    // there is no signal, why_ then says why.
    bool look() {
        // A reader stuck in a read that never returns cannot say so itself.
        if (state_ == State::Starting && Clock::now() > started_at_ + first_) {
            ++attempt_;
            attempt_now_ = attempt_;
            fail_now("no frames in " + seconds_text(first_));
        }
        bool again = state_ == State::Failed && failure_seen_ && Clock::now() >= failed_at_ + pause_;
        if (state_ == State::Closed || again) start();
        if (state_ == State::Failed) {
            failure_seen_ = true;
            why_ = in_.name + ": " + cause_;
            return false;
        }
        return true;
    }

    void start() {
        std::string why;
        if (in_.prepare && !in_.prepare(in_, &why)) {
            fail_now(why);
            return;
        }
        ++attempt_;
        attempt_now_ = attempt_;
        state_ = State::Starting;
        started_at_ = Clock::now();
        cause_.clear();
        if (reports_) reports_->log("card source " + (in_.description.empty() ? in_.name : in_.description));
        wake_.notify_all();
    }

    void fail_now(const std::string& cause) {
        state_ = State::Failed;
        failure_seen_ = false;
        cause_ = cause;
        failed_at_ = Clock::now();
        got_.notify_all();
    }

    // The reader's attempt has failed, unless it has been given up on.
    void fail(unsigned attempt, const std::string& cause) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (attempt != attempt_ || state_ == State::Closed || state_ == State::Failed) return;
        fail_now(cause);
    }

    // Pictures passed over since the last time this was said.
    void say_damaged() {
        long n = damaged_ - damaged_said_;
        if (n <= 0 || !reports_) return;
        damaged_said_ = damaged_;
        reports_->say(in_.name + ": " + std::to_string(n) + " damaged frame" + (n == 1 ? "" : "s") + " skipped");
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        unsigned served = 0;
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || (state_ == State::Starting && attempt_ != served); });
            if (stop_) return;
            served = attempt_;
            CaptureInput in = in_;
            reading_ = true;
            lock.unlock();
            stream(served, in);
            lock.lock();
            reading_ = false;
            got_.notify_all();
        }
    }

    void stream(unsigned attempt, const CaptureInput& in) {
        auto current = [this, attempt] { return attempt_now_.load() == attempt; };
        FfmpegReader reader;
        reader.give_up_when([current] { return !current(); });
        if (!reader.open(in.url, in.format.c_str(), nullptr, in.options, true)) {
            fail(attempt, reader.unsupported() ? "format not supported" : open_cause(reader.error()));
            return;
        }
        LumaFrame frame;
        int64_t pts;
        bool had_picture = false, only_damaged = false;
        Clock::time_point last = Clock::now();
        while (current()) {
            int rc = reader.next(frame, &pts);
            if (rc == FfmpegReader::kNotYet || rc == FfmpegReader::kDamaged) {
                if (Clock::now() - last > first_) {
                    fail(attempt, (only_damaged ? "only damaged frames for " : "no frames in ") + seconds_text(first_));
                    return;
                }
                if (rc == FfmpegReader::kDamaged) {
                    only_damaged = true;
                    std::lock_guard<std::mutex> lock(mutex_);
                    ++damaged_;
                    continue;
                }
                std::this_thread::sleep_for(kPollEvery);
                continue;
            }
            if (rc != 1) {
                fail(attempt, reader.unsupported() ? "format not supported"
                              : had_picture        ? "the device went away"
                                                   : open_cause(reader.error()));
                return;
            }
            had_picture = true;
            only_damaged = false;
            last = Clock::now();
            std::lock_guard<std::mutex> lock(mutex_);
            if (attempt != attempt_ || state_ == State::Closed || state_ == State::Failed) return;
            std::swap(latest_, frame);
            state_ = State::Streaming;
            got_.notify_all();
        }
    }

    static std::string open_cause(int averror) {
        std::string cause = capture_open_trouble(-averror);
        if (!cause.empty()) return cause;
        if (averror == 0 || averror == AVERROR_EOF) return "the device went away";
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(averror, text, sizeof text);
        return std::string("cannot open: ") + text;
    }

    CaptureInput in_;  // as prepared for the latest opening
    milliseconds first_, pause_, grace_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable got_, wake_;
    State state_ = State::Closed;
    unsigned attempt_ = 0;                 // the opening the reader is to serve
    std::atomic<unsigned> attempt_now_{0};  // the same, for the reader's waits
    std::string cause_, why_;
    Clock::time_point started_at_{}, failed_at_{};
    bool stop_ = false, failure_seen_ = false;
    bool reading_ = false;  // the reader has an input open (or is opening one)
    long damaged_ = 0, damaged_said_ = 0;
    LumaFrame latest_;
};

}  // namespace

std::unique_ptr<VideoSource> capture(const CaptureInput& input) { return std::make_unique<CaptureSource>(input); }

}  // namespace pc::ffmpeg
