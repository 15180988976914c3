// The launcher's options: the PC's equipment, the drives, and how the run is
// shown and fed.
#pragma once
#include <string>

#include "host/script.h"
#include "pc/config.h"

namespace host {

struct Settings {
    pc::Config config;
    bool headless = false;
    bool has_script = false;
    Script script;
    std::string log_path;
    std::string frame_log_path;  // window only: when each new picture went up
    double timeout_s = 60;   // headless only
    int scale = 0;           // 0: the largest that fits the desktop
    bool fullscreen = false;
    bool aspect = false;     // stretch each picture to a monitor's 4:3
    bool visible_beep = false;  // window: beeps flash its margin even with sound
    bool list_cameras = false;
    std::string program = "stopmo";  // window title and messages
};

enum class Parsed { Run, Help, Version, ListCameras, Bad };

// Reads argv (argv[0] names the program) into *s, loading the script too.
// On Bad, *error holds a one-line reason.
Parsed parse_options(int argc, char** argv, Settings* s, std::string* error);
std::string usage(const std::string& program);

}  // namespace host
