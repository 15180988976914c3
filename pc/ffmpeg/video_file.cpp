// Video files show the picture of the moment: the machine's time, round
// again from the start once it passes the end. Other files FFmpeg reads
// give one still picture.
#include <utility>

#include "pc/ffmpeg/backend.h"
#include "pc/ffmpeg/video_ffmpeg.h"

namespace pc::ffmpeg {

bool still_luma(const std::string& path, LumaFrame& out, std::string* why) {
    FfmpegReader reader;
    if (!reader.open(path, nullptr, why)) return false;
    int64_t pts;
    if (reader.next(out, &pts) == 1) return true;
    if (why) *why = path + ": no picture could be decoded";
    return false;
}

bool is_still_picture(const std::string& path) {
    FfmpegReader reader;
    if (!reader.open(path, nullptr, nullptr)) return false;
    return reader.still();
}

namespace {

class VideoFileSource : public VideoSource {
public:
    bool open(const std::string& path, std::string* why) {
        if (!reader_.open(path, nullptr, why)) return false;
        if (advance_to(0) == Step::Failed) {
            if (why) *why = path + ": no picture could be decoded";
            return false;
        }
        return true;
    }
    bool signal() override { return !failed_; }
    bool picture(uint64_t t_us, bool, LumaFrame& out) override {
        if (failed_) return false;
        int64_t t = int64_t(t_us);
        Step step = advance_to(length_ > 0 ? t % length_ : t);
        // Past the end the stream's length is known: round again.
        if (step == Step::PastEnd) step = advance_to(t % length_);
        if (step == Step::Failed) {
            failed_ = true;
            return false;
        }
        out = current_;
        return true;
    }

private:
    enum class Step { Shown, PastEnd, Failed };
    // Decoding forward is cheap for the short steps between grabs; going
    // back, or far ahead, starts again from the key picture before.
    static constexpr int64_t kSeekAheadUs = 2000000;

    Step advance_to(int64_t want) {
        if (have_current_ && (want < current_pts_ || want - current_pts_ > kSeekAheadUs)) {
            if (!reader_.seek(want)) return Step::Failed;
            have_current_ = have_next_ = false;
        }
        for (;;) {
            if (!have_next_) {
                int rc = reader_.next(next_, &next_pts_);
                if (rc != 1) {
                    // The end, or a damaged tail: the stream is as long as the
                    // pictures it held, the last one lasting its frame time.
                    if (!have_current_) return Step::Failed;
                    length_ = current_pts_ + reader_.frame_us();
                    return want < length_ ? Step::Shown : Step::PastEnd;
                }
                have_next_ = true;
            }
            if (have_current_ && next_pts_ > want) return Step::Shown;
            std::swap(current_, next_);
            current_pts_ = next_pts_;
            have_current_ = true;
            have_next_ = false;
        }
    }

    FfmpegReader reader_;
    LumaFrame current_, next_;
    int64_t current_pts_ = 0, next_pts_ = 0, length_ = 0;  // length_: 0 until the end was seen
    bool have_current_ = false, have_next_ = false, failed_ = false;
};

}  // namespace

std::unique_ptr<VideoSource> video_file(const std::string& path, std::string* why) {
    auto source = std::make_unique<VideoFileSource>();
    if (!source->open(path, why)) return nullptr;
    return source;
}

}  // namespace pc::ffmpeg
