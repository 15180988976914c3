// One grab from the test scene into display memory: the synchronisation
// and acquisition on the virtual clock, then the read-out at each depth.
#include <benchmark/benchmark.h>

#include "digitizer/card/card.h"
#include "digitizer/digitizer.h"
#include "gfx/bitmap.h"
#include "bench_machine.h"

namespace {

struct CardMachine : bench::PlanarMachine {
    CardMachine() { card_state_init(); }
};

void BM_GrabIntoDisplay(benchmark::State& state) {
    CardMachine machine;
    if (digitizer_make_ready() != kDigitizerReady) {
        state.SkipWithError("no card");
        return;
    }
    uint8_t depth = uint8_t(state.range(0));
    for (auto _ : state) {
        if (!digitizer_grab(7)) state.SkipWithError("no picture");
        digitizer_read_planes(gfx_page_address(1), depth);
    }
}
BENCHMARK(BM_GrabIntoDisplay)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
