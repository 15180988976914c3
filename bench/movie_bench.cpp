// Loading and saving a whole movie through the program's own code, on a
// movie that bench/run.sh has made: STOPMO_BENCH_DRIVE names a drive
// folder that holds MOV.SXM (upper-case names), STOPMO_BENCH_LOWER_DRIVE
// one that holds mov.sxm (the same files in lower case); the first also holds
// TEN.SXM (ten frames) and OVER.SXM (a copy of MOV.SXM to save over).
// Skipped without them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "ems/ems.h"
#include "files/requester_state.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/movie_folder.h"
#include "movie/sheet.h"
#include "shell/exit.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "shell/program_stages.h"
#include "bench_machine.h"

namespace {

const char* drive_folder(bool lower = false) {
    return std::getenv(lower ? "STOPMO_BENCH_LOWER_DRIVE" : "STOPMO_BENCH_DRIVE");
}

pc::Config movie_config(bool lower) {
    pc::Config c = bench::headless();
    c.drives['C'] = drive_folder(lower);
    return c;
}

// The program as start-up leaves it, with its frame store and buffers.
struct MovieMachine : bench::PlanarMachine {
    bool ok = false;
    explicit MovieMachine(bool lower = false) : bench::PlanarMachine(movie_config(lower)) {
        try {
            program_power_on();
            startup_input();
            if (!frame_store_init()) return;
            startup_picture_defaults();
            startup_main_window();
            main_screen_draw();
            startup_editor();
            ems_init();
            startup_requester();
        } catch (const pc::Halt&) {
            return;
        }
        requester_files_mode = 0;
        std::strcpy(requesterState->drive, "C:");
        ok = true;
    }
    ~MovieMachine() {
        frames_free_all();
        exposureSheet.count = 0;
        exit_release(exit_level);
    }
    // The movie chosen as the load/save gadget leaves it.
    bool choose(const char* name) {
        std::strcpy(requesterState->directory, "");
        std::strcpy(requesterState->name, name);
        pc::dos_mkdir((std::string("C:\\") + name + ".SXM").c_str());
        return movie_folder_enter(requesterState, exposureSheet.moviePath) == 1;
    }
    bool load(const char* name) {
        frames_free_all();
        return choose(name) && movie_load() == 1 && exposureSheet.count > 0;
    }
};

bool have_movie(benchmark::State& state) {
    if (drive_folder() && drive_folder(true)) return true;
    state.SkipWithError("STOPMO_BENCH_DRIVE names no movie (bench/run.sh makes one)");
    return false;
}

void BM_MovieLoad(benchmark::State& state) {
    if (!have_movie(state)) return;
    MovieMachine machine(state.range(0) != 0);
    for (auto _ : state)
        if (!machine.ok || !machine.load("MOV")) state.SkipWithError("the movie did not load");
}
BENCHMARK(BM_MovieLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// A movie of ten frames, for the cost of a frame in a short movie.
void BM_MovieLoadTen(benchmark::State& state) {
    if (!have_movie(state)) return;
    MovieMachine machine;
    for (auto _ : state)
        if (!machine.ok || !machine.load("TEN")) state.SkipWithError("the movie did not load");
}
BENCHMARK(BM_MovieLoadTen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Saving N frames of the movie into a new folder each time.
void BM_MovieSaveNew(benchmark::State& state) {
    if (!have_movie(state)) return;
    MovieMachine machine;
    if (!machine.ok || !machine.load("MOV")) {
        state.SkipWithError("the movie did not load");
        return;
    }
    exposureSheet.count = uint16_t(state.range(0));
    int folder = 0;
    for (auto _ : state) {
        std::string name = "N" + std::to_string(state.range(0)) + "_" + std::to_string(folder++);
        if (!machine.choose(name.c_str()) || movie_save() != 0) state.SkipWithError("the movie was not saved");
    }
}
BENCHMARK(BM_MovieSaveNew)->Arg(10)->Arg(100)->Arg(250)->Arg(499)->Unit(benchmark::kMillisecond)->Iterations(5);

// Saving N frames over the movie folder they were loaded from, which was on
// disk before the program started (as a user saves a movie after a change).
void BM_MovieSaveOver(benchmark::State& state) {
    if (!have_movie(state)) return;
    MovieMachine machine;
    if (!machine.ok || !machine.load("OVER")) {
        state.SkipWithError("the movie did not load");
        return;
    }
    exposureSheet.count = uint16_t(state.range(0));
    // Not the very moment after the benchmark before wrote the folder: a
    // folder changed from outside just now is read again at each lookup
    // until its file system's time step has passed, which no user's save
    // meets (it would follow the last one within milliseconds).
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (auto _ : state)
        if (!machine.choose("OVER") || movie_save() != 0) state.SkipWithError("the movie was not saved");
}
// Longest first: each save leaves a sheet of its own length in the folder.
BENCHMARK(BM_MovieSaveOver)->Arg(499)->Arg(250)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
