// The emulated adapter against host memory: a latched copy of a page (four
// planes of 8,000 bytes) against memcpy of the same 32,000 bytes, a clear of
// all planes against memset, and the scan-out against a plain table-driven
// conversion of the same planes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "gfx/planes.h"
#include "gfx/vmem.h"
#include "bench_machine.h"

namespace {

constexpr uint16_t kPlane = 8000;

void BM_LatchedPageCopy(benchmark::State& state) {
    bench::PlanarMachine machine;
    for (auto _ : state) {
        vmem_copy_latched(pc::FarPtr{0xA400, 0}, pc::FarPtr{0xA600, 0}, kPlane);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LatchedPageCopy);

void BM_PlaneClear(benchmark::State& state) {
    bench::PlanarMachine machine;
    for (auto _ : state) {
        gfx_clear_planes(pc::FarPtr{0xA400, 0}, kPlane, 0, 0x0F);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlaneClear);

void BM_MemcpyPage(benchmark::State& state) {
    std::vector<uint8_t> from(4 * kPlane, 0x5A), to(4 * kPlane);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyPage);

void BM_MemsetPage(benchmark::State& state) {
    std::vector<uint8_t> to(4 * kPlane);
    for (auto _ : state) {
        std::memset(to.data(), 0, to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetPage);

void scribble(pc::Machine& m) {
    for (uint32_t off = 0; off < 0x10000; ++off)
        for (int p = 0; p < 4; ++p) m.vga.set_plane_byte(p, off, uint8_t(off * (p + 7) >> 3));
}

void BM_ScanOut(benchmark::State& state) {
    bench::PlanarMachine machine;
    scribble(machine.m);
    auto out = std::make_unique<pc::ScanOut>();
    for (auto _ : state) {
        machine.m.vga.scan_out(*out);
        benchmark::DoNotOptimize(out->pixels.data());
    }
}
BENCHMARK(BM_ScanOut);

// What the scan-out is measured against: the same planes and colours,
// eight pixels at a time through a table of spread bits, with none of the
// adapter's registers (start address, split, pitch) consulted.
void BM_ScanOutTable(benchmark::State& state) {
    bench::PlanarMachine machine;
    scribble(machine.m);
    pc::Machine& m = machine.m;
    std::array<std::array<uint8_t, 0x10000>, 4> planes;
    for (int p = 0; p < 4; ++p)
        for (uint32_t off = 0; off < 0x10000; ++off) planes[p][off] = m.vga.plane_byte(p, off);
    static uint64_t spread[256];
    for (int b = 0; b < 256; ++b) {
        spread[b] = 0;
        for (int i = 0; i < 8; ++i)
            if (b >> (7 - i) & 1) spread[b] |= uint64_t(1) << (8 * i);
    }
    pc::Rgb colour[16];
    for (int c = 0; c < 16; ++c) {
        auto d = m.vga.dac(m.vga.attribute(uint8_t(c)) & 0x3F);
        colour[c] = pc::Rgb{uint8_t(d[0] * 255 / 63), uint8_t(d[1] * 255 / 63), uint8_t(d[2] * 255 / 63)};
    }
    auto out = std::make_unique<pc::ScanOut>();
    for (auto _ : state) {
        pc::Rgb* px = out->pixels.data();
        for (int a = 0; a < 8000; ++a) {
            uint64_t c = spread[planes[0][a]] | spread[planes[1][a]] << 1 | spread[planes[2][a]] << 2 |
                         spread[planes[3][a]] << 3;
            for (int bit = 0; bit < 8; ++bit) *px++ = colour[c >> (8 * bit) & 15];
        }
        benchmark::DoNotOptimize(out->pixels.data());
    }
}
BENCHMARK(BM_ScanOutTable);

}  // namespace
