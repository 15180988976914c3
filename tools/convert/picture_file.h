// Pictures of the program in and out of display memory, through the
// program's own reader and writer.
#pragma once
#include <string>

#include <vector>

#include "pc/types.h"
#include "tools/convert/screen_picture.h"
#include "tools/convert/standin.h"

namespace convert {

// Reads a 320-wide picture of at least 200 rows and 1 to 4 planes. With
// header_only only the plane count and the colour map are filled in.
// False with the program's error text in *error.
bool load_picture(StandIn& machine, const std::string& dosPath, bool header_only, ScreenPicture* out,
                  std::string* error);

// Writes a 3-plane picture as the program writes its frames; with ilbm the
// form type says "ILBM" for other programs instead of our own "STPX".
bool save_picture(StandIn& machine, const std::string& dosPath, const ScreenPicture& picture, bool ilbm,
                  std::string* error);

// Colour numbers into the first `planes` planes of a full-screen page of
// display memory, through the map mask as the program draws.
void pixels_to_planes(int planes, const std::vector<uint8_t>& pixels, pc::FarPtr page);
// The same in two steps: the planes' bytes made in ordinary memory (on any
// thread), one plane after another, then written into the page.
std::vector<uint8_t> plane_bytes(int planes, const std::vector<uint8_t>& pixels);
void put_planes(int planes, const std::vector<uint8_t>& bytes, pc::FarPtr page);

}  // namespace convert
