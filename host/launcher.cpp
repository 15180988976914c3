/*
 * Turns a command line into one run of the program and the way it ends into an exit status. launch
 * answers the help, version and camera options itself; otherwise it makes sure of drive C: and
 * calls run, which builds the machine, attaches a front-end and calls the entry function. Two
 * exceptions bring control back from there: pc::Halt with an exit code, and Stop with a status and
 * a word for the log.
 */
#include "host/launcher.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "host/data_folder.h"
#include "host/headless.h"
#include "host/options.h"
#include "host/sdl_window.h"
#include "host/watchdog.h"
#include "pc/machine.h"
#include "pc/video_camera.h"
#include "version.h"
#include "shell/program.h"

namespace host {

namespace {

// How long past its time limit a stuck headless run is given before the
// process is ended from outside the program's thread.
constexpr double kWatchdogGrace = 5;

// Binds the machine for the length of a run, whichever way the run ends.
struct Bound {
    explicit Bound(pc::Machine& m) : m_(m) { pc::bind(&m); }
    ~Bound() {
        // The machine outlives this object, so its pointer to the front-end is cleared before the
        // front-end is destroyed.
        m_.set_frontend(nullptr);
        pc::bind(nullptr);
    }
    pc::Machine& m_;
};

}  // namespace

int run(const Settings& s, void (*entry)()) {
    pc::Config config = s.config;
    config.headless = s.headless;
    pc::Machine m(config);
    if (!s.log_path.empty() && !m.log.open(s.log_path)) {
        fprintf(stderr, "%s: cannot write the log %s\n", s.program.c_str(), s.log_path.c_str());
        return kStatusHostError;
    }

    // Declared before the front-end, which keeps a plain pointer to the player, so that the player
    // is destroyed after it.
    std::optional<ScriptPlayer> player;
    if (s.has_script) player.emplace(s.script);
    ScriptPlayer* p = player ? &*player : nullptr;

    std::unique_ptr<pc::Frontend> frontend;
    std::optional<Watchdog> watchdog;
    if (s.headless) {
        frontend = std::make_unique<Headless>(p, s.timeout_s);
        // The headless front-end looks at its deadline only when the machine calls it, so a
        // program that stops polling would run on. The watchdog covers that case, 5 seconds later:
        // a limit of 60 gives 65.
        watchdog.emplace(s.timeout_s + kWatchdogGrace, kStatusTimeout, s.log_path, s.program);
    } else {
        auto window = std::make_unique<SdlWindow>(s, p);
        std::string error;
        if (!window->open(&error)) {
            fprintf(stderr, "%s: %s\n", s.program.c_str(), error.c_str());
            return kStatusHostError;
        }
        frontend = std::move(window);
    }

    // Its place after m and frontend matters: locals are destroyed in reverse order, so this one
    // goes while both still exist. Being outside the try block, it also keeps the machine bound
    // while the handlers run.
    Bound bound(m);
    m.set_frontend(frontend.get());
    try {
        entry();
        return 0;  // only a test's entry comes back; the program ends through power_off
    } catch (const pc::Halt& h) {
        return h.code;
    } catch (const Stop& stop) {
        m.log.add(std::string("stop ") + stop.word);
        if (stop.status == kStatusTimeout)
            fprintf(stderr, "%s: timed out after %g s\n", s.program.c_str(), s.timeout_s);
        return stop.status;
    }
}

int launch(int argc, char** argv) {
    Settings s;
    std::string error;
    switch (parse_options(argc, argv, &s, &error)) {
        case Parsed::Help:
            fputs(usage(s.program).c_str(), stdout);
            return 0;
        case Parsed::Version:
            printf("%s %s\n", s.program.c_str(), STOPMO_VERSION);
            return 0;
        case Parsed::ListCameras: {
            std::vector<pc::CameraDevice> devices;
            for (const std::string& path : pc::camera_device_paths()) devices.push_back(pc::query_camera(path));
            fputs(pc::camera_list_text(devices).c_str(), stdout);
            return 0;
        }
        case Parsed::Bad:
            fprintf(stderr, "%s: %s\nTry '%s --help' for the options.\n", s.program.c_str(), error.c_str(),
                    s.program.c_str());
            return kStatusBadOptions;
        case Parsed::Run: break;
    }
    // Reached only for a real run, so asking for help or the version creates no folder.
    if (!ensure_drive_c(&s.config, &error)) {
        fprintf(stderr, "%s: %s\n", s.program.c_str(), error.c_str());
        return kStatusHostError;
    }
    return run(s, program_main);
}

}  // namespace host
