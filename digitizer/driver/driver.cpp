// Loading the driver file and talking to it through its parameter block.
#include "digitizer/driver/driver.h"

#include "pc/pc.h"

using namespace driver_block;

pc::FarPtr driverImage;
uint32_t driverLength = 0;
pc::FarPtr driverBufferRaw;
pc::FarPtr driverBuffer;
uint32_t driverBufferBytes = 0;
uint16_t driverWidth = 0, driverHeight = 0, driverDepth = 0;

namespace {

uint16_t image_word(uint16_t offset) { return pc::peekw(driverImage + offset); }
void set_image_word(uint16_t offset, uint16_t v) { pc::pokew(driverImage + offset, v); }

uint16_t mode_record(uint16_t mode) { return uint16_t(kModeTable + kModeSize * mode); }
uint16_t mode_word(uint16_t field) { return image_word(uint16_t(mode_record(image_word(kMode)) + field)); }

// A pointer moved up to the next 16-byte boundary, as a segment of its own.
pc::FarPtr paragraph_up(pc::FarPtr p) {
    uint32_t linear = (p.linear() + 15) & ~15u;
    return pc::FarPtr{uint16_t(linear >> 4), 0};
}

uint32_t plane_bytes() {
    uint32_t w = mode_word(kModeWidth), h = mode_word(kModeHeight);
    return ((w + 7) / 8 * h + 15) / 16 * 16;
}

// The planes the display page can take from a grab.
constexpr uint16_t kMostPlanes = 3;
constexpr uint32_t kRowsShown = 200, kBytesTakenARow = 64;
constexpr uint64_t kConventionalBytes = 0xA0000;

// Whether converting a picture of this geometry reads only the buffer: the
// width, height and depth come from the driver's image, which the driver
// may have rewritten since the buffer was sized.
bool picture_fits(uint32_t width, uint32_t height, uint32_t depth) {
    if (depth < 1 || depth > kMostPlanes || height < 400) return false;
    uint64_t r = width / 8, s = r * (height - 400);
    if (r < kBytesTakenARow) return false;
    uint64_t plane = kRowsShown * (kBytesTakenARow + r) + s;
    uint64_t last = s / 2 + (depth - 1) * plane + (kRowsShown - 1) * (kBytesTakenARow + r) + kBytesTakenARow;
    return last <= driverBufferBytes;
}

void call_driver(uint16_t command) {
    set_image_word(kCommand, command);
    pc::far_call(driverImage);
}

}  // namespace

void driver_state_init() {
    driverImage = pc::FarPtr{};
    driverLength = 0;
    driverBufferRaw = driverBuffer = pc::FarPtr{};
    driverBufferBytes = 0;
    driverWidth = driverHeight = driverDepth = 0;
}

int load_driver() {
    pc::DosFile* f = pc::dos_fopen("K_CARD.DRV", "rb");
    if (!f) return 0;
    long length = -1;
    if (pc::dos_fseek(f, 0, 2) == 0) length = pc::dos_ftell(f);
    // The image and its alignment share one segment; a file too short for
    // the parameter block would have the block written past its end.
    if (length < kEnd || length + 16 > 0xFFFF || pc::dos_fseek(f, 0, 0) != 0) {
        pc::dos_fclose(f);
        return 0;
    }
    pc::FarPtr raw = pc::conv_alloc(uint32_t(length) + 16);
    if (raw.is_null()) {
        pc::dos_fclose(f);
        return 0;
    }
    pc::FarPtr image = paragraph_up(raw);
    // A file that gives fewer bytes than it claims is not a driver to call.
    size_t got = pc::dos_fread(pc::host_ptr(image), 1, size_t(length), f);
    pc::dos_fclose(f);
    if (got != size_t(length)) {
        pc::conv_free(raw);
        return 0;
    }
    driverImage = image;
    driverLength = uint32_t(length);
    set_image_word(kFlags, uint16_t(image_word(kFlags) | kFlagLoaded));
    return 1;
}

int driver_setup(uint16_t mode) {
    if (driverImage.is_null()) return 1;
    for (uint16_t m = 0; m <= mode; ++m) {
        // A record that the image does not hold is a mode it does not have.
        if (uint32_t(mode_record(m)) + kModeUsed > driverLength) return 1;
        if (image_word(mode_record(m)) == 0xFFFF) return 1;
    }
    set_image_word(kMode, mode);
    call_driver(0);
    call_driver(1);
    set_image_word(kPlaneParas, uint16_t(plane_bytes() / 16));
    return 0;
}

int driver_alloc_buffer() {
    // The driver's table may ask for more than 32 bits can count: no memory.
    uint64_t size = uint64_t(mode_word(kModePlanes)) * plane_bytes();
    if (size > kConventionalBytes) return 0;
    // Room for the move up to a boundary, so the buffer stays inside its block.
    pc::FarPtr raw = pc::conv_alloc(uint32_t(size) + 15);
    if (raw.is_null()) return 0;
    driverBufferRaw = raw;
    driverBufferBytes = uint32_t(size);
    driverBuffer = paragraph_up(raw);
    set_image_word(kBuffer, driverBuffer.off);
    set_image_word(uint16_t(kBuffer + 2), driverBuffer.seg);
    return 1;
}

int driver_settings(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t field) {
    struct Setting {
        int16_t value;
        uint16_t max, offset;
    };
    const Setting settings[] = {
        {a, kModeMaxA, kSettingA}, {b, kModeMaxB, kSettingB}, {c, kModeMaxC, kSettingC},
        {d, kModeMaxD, kSettingD}, {e, kModePlanes, kDepth},
    };
    for (int i = 0; i < 5; ++i) {
        const Setting& s = settings[i];
        if (s.value == -1) continue;
        if (s.value > int16_t(mode_word(s.max))) return 2 + i;
        set_image_word(s.offset, uint16_t(s.value));
    }
    uint16_t flags = image_word(kFlags);
    set_image_word(kFlags, field ? uint16_t(flags | kFlagField) : uint16_t(flags & ~kFlagField));
    return 0;
}

int driver_grab() {
    set_image_word(kCommand, 2);
    // A call that never came back has given no picture, whatever the flags say.
    if (!pc::far_call(driverImage)) return 23;
    if (!(image_word(kFlags) & kFlagTaken)) return 23;
    // A picture the buffer cannot hold, or deeper than the display takes,
    // is no picture.
    uint16_t width = mode_word(kModeWidth), height = mode_word(kModeHeight), depth = image_word(kDepth);
    if (driverBuffer.is_null() || !picture_fits(width, height, depth)) return 23;
    driverWidth = width;
    driverHeight = height;
    driverDepth = depth;
    return 0;
}

void driver_free_buffer() {
    pc::conv_free(driverBufferRaw);
    driverBufferRaw = driverBuffer = pc::FarPtr{};
    driverBufferBytes = 0;
}
