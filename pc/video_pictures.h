// Still pictures read from files into the card's picture area: PNG through
// libpng, every other format through FFmpeg's decoders.
#pragma once
#include <string>

#include "pc/video_source.h"

namespace pc {

bool is_png_file(const std::string& path);
bool load_png_luma(const std::string& path, LumaFrame& out, std::string* why);
// The first picture FFmpeg decodes from the file.
bool load_still_luma(const std::string& path, LumaFrame& out, std::string* why);
bool load_picture_luma(const std::string& path, LumaFrame& out, std::string* why);
// A file FFmpeg reads as one picture rather than as a moving sequence.
bool is_still_picture_file(const std::string& path);

}  // namespace pc
