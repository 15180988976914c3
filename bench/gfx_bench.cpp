// Bulk pixel moves through the adapter: a full-screen blit at an odd bit
// offset, and storing and showing one frame plane by plane.
#include <benchmark/benchmark.h>

#include <vector>

#include "gfx/blit.h"
#include "bench_machine.h"

namespace {

using Bound = bench::PlanarMachine;

void BM_BlitFullScreen(benchmark::State& state) {
    Bound machine;
    // A page is 40 bytes by 200 rows, 8,000 bytes in each plane. Segments 0xA400 and 0xA600 lie
    // 0x2000 (8,192) bytes apart, so source and destination do not overlap.
    BitMap from{40, 200, 0, 3, 0, {pc::FarPtr{0xA400, 0}}};
    BitMap to{40, 200, 0, 3, 0, {pc::FarPtr{0xA600, 0}}};
    int16_t shift = int16_t(state.range(0));
    // The width shrinks by the shift to end at the right edge: a shift of 3 copies 317 pixels to
    // columns 3 to 319, off the byte boundary.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            gfx_blit(&from, 0, 0, &to, shift, 0, int16_t(320 - shift), 200, kMintermCopy, kBlitAllPlanes));
}
BENCHMARK(BM_BlitFullScreen)->Arg(0)->Arg(3);

void BM_StoreAndShowFrame(benchmark::State& state) {
    Bound machine;
    // Three planes of 8,000 bytes come first, then the mask at 24,000.
    std::vector<uint8_t> store(32000), background(24000, 0x5A);
    pc::FarPtr page{0xA400, 0};
    for (auto _ : state) {
        uint8_t* mask = store.data() + 24000;
        std::fill(mask, mask + 8000, 0xFF);
        for (int i = 0; i < 3; ++i) gfx_store_plane(page, store.data() + 8000 * i, mask, 8000, uint8_t(i));
        for (int i = 0; i < 3; ++i)
            gfx_show_plane_keyed(store.data() + 8000 * i, page, mask, 8000, uint8_t(i), background.data());
        gfx_copy_plane(mask, page, 8000, 3);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StoreAndShowFrame);

}  // namespace
