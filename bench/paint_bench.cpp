// The paint editor's heaviest drawing through the emulated adapter: a
// flood fill of the whole picture, and a freehand stroke of the 4 x 4 brush
// across it, one brush line per mouse move.
#include <benchmark/benchmark.h>

#include "bench_machine.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/fill.h"
#include "paint/tools.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

constexpr pc::FarPtr kSurface{0xA400, 0};

void BM_FloodFillFullScreen(benchmark::State& state) {
    bench::PlanarMachine machine;
    uint8_t colour = 1;
    for (auto _ : state) {
        // Each fill covers the whole picture in the colour the next one replaces.
        benchmark::DoNotOptimize(flood_fill(kSurface, 3, colour, 160, 100));
        colour = uint8_t(colour ^ 3);
    }
}
BENCHMARK(BM_FloodFillFullScreen)->Unit(benchmark::kMillisecond);

void BM_FreehandStroke4x4(benchmark::State& state) {
    bench::PlanarMachine machine;
    ptr_init();
    win_init();
    BitMap picture{40, 200, 0, 3, 0, {kSurface}};
    WindowSpec shape{};
    shape.width = 320;
    shape.height = 200;
    shape.pen = 1;
    shape.surfaceFlags = kSurfaceOwnBitmap;
    shape.bitmap = &picture;
    editorPicture = win_open(&shape);
    editor_state_init();
    editor_set_brush(43);
    for (auto _ : state) {
        // A move every 4 pixels, wandering up and down a little.
        int16_t x = 0, y = 100;
        win_set_text_pos(editorPicture, x, y);
        while (x < 319) {
            int16_t nx = int16_t(x + 4), ny = int16_t(100 + ((nx / 4) % 5) - 2);
            brush_line(editorPicture->textX, editorPicture->textY, nx, ny);
            x = nx;
            y = ny;
        }
    }
    win_close(editorPicture);
    editorPicture = nullptr;
}
BENCHMARK(BM_FreehandStroke4x4)->Unit(benchmark::kMillisecond);

}  // namespace
