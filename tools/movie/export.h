// stopmo-movie export: a movie out as an animated GIF, an MP4 or WebM
// video, an animated PNG, or one PNG picture per exposure.
#pragma once

namespace movietool {

int export_main(int argc, char** argv);

}  // namespace movietool
