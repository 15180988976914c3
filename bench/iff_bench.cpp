// Pictures and frame stores through the emulated adapter: decoding and
// encoding one 320 x 200, three-plane picture, and one frame's store and
// show over the background in ordinary and in expanded memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ems/ems.h"
#include "gfx/storage.h"
#include "iff/picture.h"
#include "paint/editor_buffers.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "bench_machine.h"
#include "shell/geometry.h"
#include "ui/pointer.h"

namespace {

namespace fs = std::filesystem;

// Member order matters: the folder must exist before the machine is configured with it, and m
// refers into machine. The destructor's body removes the folder while the machine still exists.
struct Bench {
    fs::path folder;
    bench::PlanarMachine machine;
    pc::Machine& m = machine.m;
    // Segment 0xA400 is offset 0x4000 in each plane, where the constructor writes its test
    // pattern.
    BitMap page{40, 200, 0, 3, 0, {pc::FarPtr{0xA400, 0}}};

    explicit Bench(int emsPages = 0) : folder(make_folder()), machine(config(folder, emsPages)) {
        geometry_init();
        picture_header_init();
        // Held hidden, so that hiding and showing never draw.
        ptr_init();
        ptr_state().hideCount = 1;
        // A picture with both runs and literals in every plane row.
        for (uint32_t off = 0; off < 8000; ++off)
            for (int p = 0; p < 4; ++p)
                m.vga.set_plane_byte(p, 0x4000 + off, uint8_t(off % 40 < 16 ? off * (p + 3) : (off / 120) << p));
    }
    ~Bench() { fs::remove_all(folder); }
    // The counter gives each Bench in a process its own folder. It restarts at 0 with every run,
    // so leftovers under the same name are deleted first.
    static fs::path make_folder() {
        static int n = 0;
        fs::path f = fs::temp_directory_path() / ("stopmo_iff_bench_" + std::to_string(n++));
        fs::remove_all(f);
        fs::create_directories(f);
        return f;
    }
    static pc::Config config(const fs::path& folder, int emsPages) {
        pc::Config c = bench::headless();
        c.ems_pages = emsPages;
        c.drives['C'] = folder.string();
        return c;
    }
    // Aims the shared picture header at this page before encoding. Callers take 0 as success,
    // whereas read_picture signals failure with 0.
    uint16_t write(const char* path) {
        pictureHeader.bitmap.planes[0] = page.planes[0];
        return write_picture(path, &pictureHeader);
    }
};

void BM_ReadPicture(benchmark::State& state) {
    Bench b;
    // The file is written once, outside the timed loop, so that only decoding is measured.
    if (b.write("C:\\BENCH.PIC") != 0) return state.SkipWithError("write failed");
    for (auto _ : state)
        if (!read_picture("C:\\BENCH.PIC", 0, &b.page, 3)) return state.SkipWithError("read failed");
}
BENCHMARK(BM_ReadPicture)->Unit(benchmark::kMillisecond);

void BM_WritePicture(benchmark::State& state) {
    Bench b;
    for (auto _ : state)
        if (b.write("C:\\BENCH.PIC") != 0) return state.SkipWithError("write failed");
}
BENCHMARK(BM_WritePicture)->Unit(benchmark::kMillisecond);

// Arg 0: ordinary memory; 1: an expanded-memory pair.
void BM_FrameStoreAndShow(benchmark::State& state) {
    // Argument 1 gives the machine 64 expanded-memory pages, argument 0 none.
    Bench b(state.range(0) ? 64 : 0);
    ems_init();
    std::vector<uint8_t> background(24000, 0x5A);
    backgroundBuffer = background.data();
    StorageMethod* s = storage_new(kFrameStoreBytes);
    if (!s) return state.SkipWithError("no store");
    uint8_t* data = s->buffer;
    // With a buffer, the mask is the address just past the three planes, at byte 24,000. Without
    // one, the same variable carries the plain number 8,000.
    uintptr_t mask = data ? reinterpret_cast<uintptr_t>(data + 24000) : 8000;
    // Showing goes to a second page, so the picture being stored is not the one drawn over.
    BitMap shown{40, 200, 0, 3, 0, {pc::FarPtr{0xA600, 0}}};
    for (auto _ : state) {
        s->store(&b.page, &data, 24000, &mask, s->page);
        s->show(&shown, &data, &mask, s->page);
    }
    storage_free(s);
    // The global points into a local vector, so it is cleared before that vector is destroyed.
    backgroundBuffer = nullptr;
}
BENCHMARK(BM_FrameStoreAndShow)->Arg(0)->Arg(1);

}  // namespace
