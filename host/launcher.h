// The launcher: reads the host options, builds the PC, runs the program on
// it in a window or headless, and returns the process's exit status.
#pragma once

namespace host {

// Exit statuses besides the program's own return code.
constexpr int kStatusBadOptions = 2;
constexpr int kStatusScriptEnded = 3;
constexpr int kStatusTimeout = 4;

int launch(int argc, char** argv);

}  // namespace host
