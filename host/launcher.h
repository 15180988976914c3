// The launcher: reads the host options, builds the PC, runs the program on
// it in a window or headless, and returns the process's exit status.
#pragma once

namespace host {

struct Settings;

// Exit statuses besides the program's own return code.
constexpr int kStatusHostError = 1;   // the host could not set the PC up (data folder, log, window)
constexpr int kStatusBadOptions = 2;
constexpr int kStatusScriptEnded = 3;
constexpr int kStatusTimeout = 4;

// Thrown from the front-end's hooks, on the program's thread, to end a run
// that the program did not end itself. word goes into the log as "stop WORD".
struct Stop {
    int status;
    const char* word;
};

int launch(int argc, char** argv);

// Runs entry on a PC set up by settings, with the window or the headless
// runner attached, and returns the exit status.
int run(const Settings& settings, void (*entry)());

}  // namespace host
