// What feeds the digitizer card: a camera, a file or a drawn scene. Each
// source hands the card one picture at a time as luma samples of the card's
// picture area; the card does its own sampling and quantising from there.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pc {

// One picture as the card's video input carries it: 320 x 200 luma values,
// 0 black to 255 white, row by row.
struct LumaFrame {
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;
    std::vector<uint8_t> y = std::vector<uint8_t>(size_t(kWidth) * kHeight, 0);
    uint8_t at(int x, int row) const { return y[size_t(row) * kWidth + size_t(x)]; }
};

// Where a source tells what the user should hear of (pictures it had to
// pass over) and what the log should hold (the mode a camera was opened
// in). Called on the program's own thread only.
class SourceReports {
public:
    virtual ~SourceReports() = default;
    virtual void log(const std::string& line) = 0;
    virtual void say(const std::string& line) = 0;
};

class VideoSource {
public:
    virtual ~VideoSource() = default;
    void report_to(SourceReports* reports) { reports_ = reports; }
    // False once the source has failed for good (a file that cannot be read,
    // a camera that went away): the card then sees no video signal.
    virtual bool signal() = 0;
    // The picture at machine time t_us. next: the card takes a new picture
    // for the program (a folder moves on to its next image). False when no
    // picture can be had; the source has then lost its signal.
    virtual bool picture(uint64_t t_us, bool next, LumaFrame& out) = 0;
    // After signal() or picture() said no: why, in words, naming the source
    // ("/dev/video0: cannot open: busy ..."); empty when the source cannot tell.
    virtual std::string trouble() { return {}; }
    // What the source delivers, for the log when it is opened; empty for
    // the plain sources.
    virtual std::string description() { return {}; }
    // The program has no use for the source for now: what it holds on the
    // host (a camera device) is let go, and taken again at the next look.
    virtual void release() {}

protected:
    SourceReports* reports_ = nullptr;
};

// The launcher's --camera value: "test", an image file, a folder of images,
// a video file or a camera device ("none" is no card and never gets here).
// Never null: a source that cannot be opened answers with no signal, and
// *why (when given) says what went wrong.
std::unique_ptr<VideoSource> open_video_source(const std::string& source, std::string* why);

// The variants, for the cases above.
std::unique_ptr<VideoSource> make_test_scene();
std::unique_ptr<VideoSource> make_image_source(const std::string& path, std::string* why);
std::unique_ptr<VideoSource> make_folder_source(const std::string& path, std::string* why);
std::unique_ptr<VideoSource> make_video_file_source(const std::string& path, std::string* why);
std::unique_ptr<VideoSource> make_camera_source(const std::string& device, std::string* why);
// A source that never had a signal; trouble() gives why.
std::unique_ptr<VideoSource> make_dead_source(const std::string& why = "");

// Stretches a grey picture of any size over the card's picture area, each
// sample the mean of the source pixels it covers (the nearest pixel when
// the picture is smaller than the area).
void scale_luma(const uint8_t* src, int width, int height, int stride, LumaFrame& out);

// The luma of an RGB pixel, as a video signal carries it.
constexpr uint8_t luma_of(uint8_t r, uint8_t g, uint8_t b) {
    return uint8_t((77u * r + 150u * g + 29u * b + 128u) >> 8);
}

}  // namespace pc
