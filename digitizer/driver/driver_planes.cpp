// The driver's picture (512 pixels a row, one bit a pixel in each plane)
// into a 320 x 200 display page: every other row, five pixels of each eight,
// inverted so that the brightest grey is colour 0.
#include "digitizer/driver/driver.h"
#include "gfx/regs.h"
#include "pc/pc.h"

namespace {

constexpr int kRows = 200;
constexpr int kChunksPerRow = 8;  // 8 source bytes -> 5 display bytes, eight times a row
// The pixels of a source byte that are kept, leftmost first.
constexpr uint8_t kKeptBits[5] = {0x80, 0x20, 0x10, 0x04, 0x02};

uint8_t source_byte(uint32_t linear) {
    return pc::peekb(pc::FarPtr{uint16_t((linear >> 4) & 0xFFFF), uint16_t(linear & 15)});
}

// 8 source bytes at linear -> 40 kept pixels -> 5 display bytes at dst.
void convert_chunk(uint32_t linear, pc::FarPtr& dst) {
    uint8_t out = 0;
    int bits = 0;
    for (int i = 0; i < 8; ++i) {
        uint8_t b = source_byte(linear + uint32_t(i));
        for (uint8_t kept : kKeptBits) {
            out = uint8_t(out << 1 | ((b & kept) ? 1 : 0));
            if (++bits == 8) {
                pc::pokeb(dst, uint8_t(~out));
                dst = dst + 1;
                out = 0;
                bits = 0;
            }
        }
    }
}

}  // namespace

int driver_read_planes(pc::FarPtr destination) {
    uint16_t r = uint16_t(driverWidth / 8);
    uint16_t s = uint16_t(r * uint16_t(driverHeight - 400));
    uint32_t source = driverBuffer.linear() + uint32_t(int32_t(int16_t(s) / 2));
    for (int n = driverDepth - 1; n >= 0; --n) {
        gfx_set_map_mask(uint8_t(1 << n));
        pc::FarPtr dst = destination;
        for (int row = 0; row < kRows; ++row) {
            for (int chunk = 0; chunk < kChunksPerRow; ++chunk) {
                convert_chunk(source, dst);
                source += 8;
            }
            source += r;
        }
        source += int16_t(s);
    }
    gfx_set_map_mask(kMapMaskAll);
    return 0;
}
