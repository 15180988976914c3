// Shots: what the display shows now, as a 320 x 200 PNG file.
#pragma once
#include <string>

namespace pc {
class Machine;
struct ScanOut;
}

namespace host {

bool write_png(const pc::ScanOut& picture, const std::string& path);
bool write_shot(pc::Machine& m, const std::string& path);

}  // namespace host
