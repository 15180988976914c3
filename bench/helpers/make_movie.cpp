// Writes the pictures of a test movie as PPM files, and its exposure sheet:
//   stopmo_make_movie DIR NAME COUNT
// gives DIR/NAME1.ppm .. DIR/NAME<COUNT>.ppm, DIR/NAME.bkg.ppm and
// DIR/NAME.xsh, whose sheet shows every frame once, in order, at full speed.
// Each frame differs from every other: stripes that move with the number,
// and the number itself as a row of blocks.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kW = 320, kH = 200;

// Eight colours a three-plane picture can hold.
constexpr unsigned char kColours[8][3] = {{0, 0, 0},     {224, 32, 32},  {32, 160, 32},  {224, 224, 0},
                                          {32, 64, 224}, {224, 32, 224}, {32, 224, 224}, {255, 255, 255}};

bool write_ppm(const std::string& path, int (*colour)(int, int, int), int k) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    fprintf(f, "P6\n%d %d\n255\n", kW, kH);
    std::vector<unsigned char> row(kW * 3);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = kColours[colour(k, x, y)][c];
        fwrite(row.data(), 1, row.size(), f);
    }
    return fclose(f) == 0;
}

int frame_colour(int k, int x, int y) {
    if (y < 16 && x < 9 * 32) return (k >> (x / 32) & 1) ? 7 : 1;  // the number in binary
    if (y >= 120 && y < 170 && x / 4 == k % 80) return 3;           // a bar that walks along
    return (x / 16 + y / 10 + k) & 7 ? ((x / 16 + y / 10 + k) & 7) : 0;
}

int background_colour(int, int x, int y) { return y < 140 ? 4 : 2 + (x / 40 & 1); }

bool write_sheet(const std::string& path, int count) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    unsigned char header[116] = "Stopix_Cam  AMIGA_PC";
    header[25] = 101;                 // version, big-endian at 22
    header[29] = 1;                   // one, at 26
    header[30] = (unsigned char)(count >> 8);
    header[31] = (unsigned char)count;
    header[34] = 0x7F;                // speed position: full speed
    header[35] = 0xFF;
    fwrite(header, 1, sizeof header, f);
    for (int i = 1; i <= count; ++i) {
        char rec[16] = {};  // seven bytes a record: the number, zero-padded
        snprintf(rec, sizeof rec, "%d", i);
        fwrite(rec, 1, 7, f);
    }
    return fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || atoi(argv[3]) < 1 || atoi(argv[3]) > 499) {
        fprintf(stderr, "usage: %s DIR NAME COUNT (1..499)\n", argv[0]);
        return 2;
    }
    std::string base = std::string(argv[1]) + "/" + argv[2];
    int count = atoi(argv[3]);
    bool ok = write_sheet(base + ".xsh", count) && write_ppm(base + ".bkg.ppm", background_colour, 0);
    for (int k = 1; ok && k <= count; ++k) ok = write_ppm(base + std::to_string(k) + ".ppm", frame_colour, k);
    if (!ok) fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[1]);
    return ok ? 0 : 1;
}
