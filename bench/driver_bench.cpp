// The driver's processor: instructions a second on plain and on
// self-modifying code, and one grab through the shipped driver file beside
// the card driven directly (card_bench), on the virtual clock of a headless
// run and on the real clock of a window, where the video fields (20 ms)
// a grab spans are what the user waits for.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_machine.h"
#include "digitizer/card/card.h"
#include "digitizer/digitizer.h"
#include "digitizer/driver/driver.h"
#include "gfx/bitmap.h"

namespace fs = std::filesystem;

namespace {

// A routine of ours at the start of a block of conventional memory.
void BM_CpuInstructions(benchmark::State& state, std::vector<uint8_t> code) {
    bench::PlanarMachine machine;
    pc::FarPtr at = machine.m.cpu.alloc(256);
    std::copy(code.begin(), code.end(), pc::host_ptr(at));
    constexpr uint64_t kBudget = 5'000'000;
    for (auto _ : state) machine.m.cpu.far_call(at, kBudget);  // runs out of instructions
    state.counters["instructions/s"] =
        benchmark::Counter(double(kBudget) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// inc ax; add [0x80], ax; loop to the start
BENCHMARK_CAPTURE(BM_CpuInstructions, plain, {0x40, 0x01, 0x06, 0x80, 0x00, 0xEB, 0xF9})
    ->Unit(benchmark::kMillisecond);
// mov byte [cs:6], 0x90; nop (the byte just written); jmp to the start
BENCHMARK_CAPTURE(BM_CpuInstructions, self_modifying, {0x2E, 0xC6, 0x06, 0x06, 0x00, 0x90, 0x90, 0xEB, 0xF7})
    ->Unit(benchmark::kMillisecond);

pc::Config real_clock(pc::Config c) {
    c.headless = false;
    return c;
}

struct DriverMachine {
    fs::path drive = fs::temp_directory_path() / ("stopmo_bench_" + std::to_string(::getpid()));
    pc::Config config(bool headless) {
        fs::create_directories(drive);
        fs::copy_file(fs::path(STOPMO_BINARY_DIR) / "generated" / "k_card.drv", drive / "K_CARD.DRV",
                      fs::copy_options::overwrite_existing);
        pc::Config c = bench::headless();
        c.drives['C'] = drive.string();
        return headless ? c : real_clock(c);
    }
    bench::PlanarMachine machine;
    bool ready = false;
    explicit DriverMachine(bool headless = true) : machine(config(headless)) {
        driver_state_init();
        card_state_init();
        ready = load_driver() && driver_setup(kDriverMode) == 0 && driver_alloc_buffer();
    }
    ~DriverMachine() { fs::remove_all(drive); }
};

void BM_DriverGrabIntoDisplay(benchmark::State& state) {
    DriverMachine d(state.range(1) == 0);
    if (!d.ready) {
        state.SkipWithError("no driver");
        return;
    }
    driver_settings(7, 12, -1, -1, int16_t(state.range(0)), 0);
    for (auto _ : state) {
        if (driver_grab() != 0) state.SkipWithError("no picture");
        driver_read_planes(gfx_page_address(1));
    }
}
// Depth; 0 headless, 1 on the real clock.
BENCHMARK(BM_DriverGrabIntoDisplay)->Args({1, 0})->Args({3, 0})->Args({3, 1})->Unit(benchmark::kMillisecond);

// The card driven directly on the real clock, to set beside the driver's.
void BM_CardGrabRealClock(benchmark::State& state) {
    bench::PlanarMachine machine(real_clock(bench::headless()));
    card_state_init();
    if (digitizer_make_ready() != kDigitizerReady) {
        state.SkipWithError("no card");
        return;
    }
    for (auto _ : state) {
        if (!digitizer_grab(7)) state.SkipWithError("no picture");
        digitizer_read_planes(gfx_page_address(1), 3);
    }
}
BENCHMARK(BM_CardGrabRealClock)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
