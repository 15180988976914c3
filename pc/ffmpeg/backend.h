// The module's side of the video back-end: what its entry hands the program.
#pragma once
#include "pc/video_backend.h"

namespace pc::ffmpeg {

std::unique_ptr<VideoSource> video_file(const std::string& path, std::string* why);  // null: *why says why
std::unique_ptr<VideoSource> capture(const CaptureInput& input);
bool still_luma(const std::string& path, LumaFrame& out, std::string* why);
bool is_still_picture(const std::string& path);

}  // namespace pc::ffmpeg
