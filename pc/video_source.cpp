// Choosing the source the configuration names, the plain sources (a still
// picture, a folder of pictures, no signal) and the scaling they share.
#include "pc/video_source.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "pc/video_backend.h"
#include "pc/video_pictures.h"

namespace fs = std::filesystem;

namespace pc {

// Averages the block of source samples behind each target sample. Width and height scale
// independently, so the picture fills the frame whatever its shape. The stride is the distance
// between rows in src, and an empty picture gives black.
void scale_luma(const uint8_t* src, int width, int height, int stride, LumaFrame& out) {
    constexpr int W = LumaFrame::kWidth, H = LumaFrame::kHeight;
    if (width <= 0 || height <= 0) {
        std::fill(out.y.begin(), out.y.end(), uint8_t(0));
        return;
    }
    // From 640 to 320, target 1 covers samples 2 and 3. When enlarging, the floor of one sample
    // repeats source samples and keeps the divisor n from being zero. The 64-bit product avoids
    // overflow on large sizes.
    auto span = [](int i, int from, int to, int* lo, int* hi) {
        *lo = int(int64_t(i) * from / to);
        *hi = std::max(*lo + 1, int(int64_t(i + 1) * from / to));
    };
    for (int ty = 0; ty < H; ++ty) {
        int y0, y1;
        span(ty, height, H, &y0, &y1);
        for (int tx = 0; tx < W; ++tx) {
            int x0, x1;
            span(tx, width, W, &x0, &x1);
            uint32_t sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) sum += src[size_t(y) * size_t(stride) + size_t(x)];
            uint32_t n = uint32_t((y1 - y0) * (x1 - x0));
            // Adding half of n rounds to nearest: a sum of 10 over 4 samples gives 3.
            out.y[size_t(ty) * W + size_t(tx)] = uint8_t((sum + n / 2) / n);
        }
    }
}

// Decided by the file's signature, not its extension, so a PNG never needs the video back-end.
bool load_picture_luma(const std::string& path, LumaFrame& out, std::string* why) {
    if (is_png_file(path)) return load_png_luma(path, out, why);
    return load_still_luma(path, out, why);
}

namespace {

// Returned in place of null when a source cannot be opened, so the caller still has an object to
// ask for the reason.
class DeadSource : public VideoSource {
public:
    explicit DeadSource(std::string why) : why_(std::move(why)) {}
    bool signal() override { return false; }
    bool picture(uint64_t, bool, LumaFrame&) override { return false; }
    std::string trouble() override { return why_; }

private:
    std::string why_;
};

// Holds the frame already decoded and scaled; later changes to the file do not show.
class ImageSource : public VideoSource {
public:
    explicit ImageSource(LumaFrame frame) : frame_(std::move(frame)) {}
    bool signal() override { return true; }
    bool picture(uint64_t, bool, LumaFrame& out) override {
        out = frame_;
        return true;
    }

private:
    LumaFrame frame_;
};

// One picture of the folder for each grab the program keeps, in name order,
// round again after the last; files that do not read as pictures are passed
// over. Looking at the signal shows the picture the next grab would keep.
class FolderSource : public VideoSource {
public:
    // files must not be empty, since picture() takes remainders by its size; make_folder_source()
    // sees to that.
    FolderSource(std::string path, std::vector<std::string> files) : path_(std::move(path)), files_(std::move(files)) {}
    bool signal() override { return !failed_; }
    std::string trouble() override { return failed_ ? path_ + ": no picture in it can be shown (" + why_ + ")" : ""; }
    bool picture(uint64_t, bool next, LumaFrame& out) override {
        if (failed_) return false;
        // With three files and the last one taken, (2 + 1) % 3 returns to the first.
        size_t want = taken_ < 0 ? 0 : size_t(taken_ + 1) % files_.size();
        for (size_t tries = 0; tries < files_.size(); ++tries) {
            size_t i = (want + tries) % files_.size();
            if (load_picture_luma(files_[i], out, &why_)) {
                // Records the file actually shown, not the one wanted, so unreadable files before
                // it are not tried again until the next round. Without next the position stays,
                // and the same file is loaded again.
                if (next) taken_ = long(i);
                return true;
            }
        }
        // Reached only after every file has failed once. It is final: the signal stays off and the
        // folder is not tried again.
        failed_ = true;
        return false;
    }

private:
    std::string path_;
    std::vector<std::string> files_;
    std::string why_;  // the last file's that could not be shown
    long taken_ = -1;
    bool failed_ = false;
};

// The prefix alone is enough, so an unplugged camera still goes to the camera source, which can
// look again later, instead of being reported as a missing file. The second test accepts character
// devices under other paths.
bool is_camera_device(const std::string& source) {
    std::error_code ec;
    return source.rfind("/dev/video", 0) == 0 || fs::is_character_file(source, ec);
}

}  // namespace

std::unique_ptr<VideoSource> make_dead_source(const std::string& why) { return std::make_unique<DeadSource>(why); }

std::unique_ptr<VideoSource> make_image_source(const std::string& path, std::string* why) {
    LumaFrame frame;
    std::string reason;
    if (!load_picture_luma(path, frame, &reason)) {
        if (why) *why = reason;
        return make_dead_source(reason);
    }
    return std::make_unique<ImageSource>(std::move(frame));
}

// The sources FFmpeg reads, through the video back-end loaded for them.
std::unique_ptr<VideoSource> make_video_file_source(const std::string& path, std::string* why) {
    // Ends up holding either the loading failure, with the path put in front, or what the back-end
    // wrote about the file.
    std::string reason;
    const VideoBackend* backend = video_backend(&reason);
    if (!backend) reason = path + ": " + reason;
    std::unique_ptr<VideoSource> source = backend ? backend->video_file(path, &reason) : nullptr;
    if (source) return source;
    if (why) *why = reason;
    return make_dead_source(reason);
}

bool load_still_luma(const std::string& path, LumaFrame& out, std::string* why) {
    std::string reason;
    const VideoBackend* backend = video_backend(&reason);
    if (backend) return backend->still_luma(path, out, why);
    if (why) *why = path + ": " + reason;
    return false;
}

// Also false when the back-end cannot be loaded. open_video_source() then goes on to
// make_video_file_source(), which reports why.
bool is_still_picture_file(const std::string& path) {
    const VideoBackend* backend = video_backend(nullptr);
    return backend && backend->is_still_picture(path);
}

// Lists regular files directly in the folder, whatever they hold; FolderSource passes over those
// that are not pictures. The list is fixed here, so files added later are not seen. A folder that
// cannot be read ends up as an empty one.
std::unique_ptr<VideoSource> make_folder_source(const std::string& path, std::string* why) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    if (files.empty()) {
        if (why) *why = path + ": no pictures in the folder";
        return make_dead_source(path + ": no pictures in the folder");
    }
    // Directory order is unspecified. Names compare as text, so "10.png" comes before "2.png".
    std::sort(files.begin(), files.end());
    return std::make_unique<FolderSource>(path, std::move(files));
}

// The order of tests matters: folders and devices are not regular files and must be recognised
// before that check turns them away.
std::unique_ptr<VideoSource> open_video_source(const std::string& source, std::string* why) {
    if (source == "test") return make_test_scene();
    std::error_code ec;
    if (fs::is_directory(source, ec)) return make_folder_source(source, why);
    if (is_camera_device(source)) return make_camera_source(source, why);
    if (!fs::is_regular_file(source, ec)) {
        if (why) *why = source + ": no such file";
        return make_dead_source(source + ": no such file");
    }
    // The PNG test comes first because the second one loads the back-end.
    if (is_png_file(source) || is_still_picture_file(source)) return make_image_source(source, why);
    return make_video_file_source(source, why);
}

}  // namespace pc
