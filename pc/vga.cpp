/*
 * Emulates a VGA card as four byte planes plus arrays of registers. Port writes change the
 * registers, which then decide how read() and write() turn a CPU byte into plane bytes, with the
 * latches carrying data from a read to later writes. The run methods give the result of
 * byte-by-byte access but go straight to the planes where the registers allow it. That shortcut
 * rests on plain_write_ and lone_plane_, so code that changes the sequencer or graphics controller
 * must call update_plain_write() afterwards. Scan-out turns the planes into pixels without
 * changing any state.
 */
#include "pc/vga.h"

#include <algorithm>
#include <cstring>

#include "pc/clock.h"

namespace pc {

namespace {

// The 64-colour table the BIOS loads for the 16-colour modes: bit 4 of an
// index is the intensity the 200-line modes send to the monitor, so the
// attribute values 10h-17h show the bright colours.
std::array<uint8_t, 3> default_16_colour_dac(int i) {
    int base = i & 7;
    bool bright = (i & 0x10) != 0;
    // Levels are 6-bit: 0 or 42 from the colour bit, plus 21 when bright. Index 14h has base 4 and
    // is bright, so it gives red 63, green 21, blue 21.
    auto level = [&](int bit) -> uint8_t {
        int v = (base >> bit & 1) ? 42 : 0;
        if (bright) v += 21;
        return uint8_t(v);
    };
    std::array<uint8_t, 3> c{level(2), level(1), level(0)};
    if (base == 6 && !bright) c[1] = 21;  // brown, as the monitor shows it
    return c;
}

// The 256-colour table of mode 13h: the 16 colours, a grey ramp, then hue
// wheels at three saturations and three brightnesses.
std::array<uint8_t, 3> default_256_colour_dac(int i) {
    // Bit 3 of the index moves to bit 4, where the 16-colour table expects the intensity: index 12
    // becomes 14h, bright red.
    if (i < 16) return default_16_colour_dac((i & 7) | (i & 8 ? 0x10 : 0));
    if (i < 32) {
        static const uint8_t grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
        uint8_t g = grey[i - 16];
        return {g, g, g};
    }
    if (i >= 248) return {0, 0, 0};
    // Hue varies fastest, then saturation, then brightness. Index 133 gives k = 101, so hue 5,
    // saturation 1, brightness 1.
    int k = i - 32;          // 216 entries: 3 brightnesses x 3 saturations x 24 hues
    int hue = k % 24;
    int sat = (k / 24) % 3;
    int bright = k / 72;
    static const int top[3] = {63, 28, 16};
    static const int low[3][3] = {{0, 31, 45}, {0, 14, 20}, {0, 8, 11}};
    int hi = top[bright], lo = low[bright][sat];
    // One channel around the wheel: four steps up, eight at the top, four down, eight at the
    // bottom. With lo 0 and hi 63 the climb is 0, 15, 31, 47 and then 63. The modulo lets callers
    // pass a hue plus a phase shift.
    auto ramp = [&](int h) -> uint8_t {
        h %= 24;
        int v;
        if (h < 4) v = lo + (hi - lo) * h / 4;
        else if (h < 12) v = hi;
        else if (h < 16) v = hi - (hi - lo) * (h - 12) / 4;
        else v = lo;
        return uint8_t(v);
    };
    return {ramp(hue + 20), ramp(hue + 12), ramp(hue + 4)};
}

uint8_t rotate_right(uint8_t v, int n) {
    n &= 7;
    return n ? uint8_t(v >> n | v << (8 - n)) : v;
}

}  // namespace

Vga::Vga() { reset(); }

void Vga::reset() {
    for (auto& p : planes_) p.fill(0);
    latch_.fill(0);
    set_mode(0x03);
}

// Clearing the CRTC array also puts the start address back to 0. The latches, the index registers,
// the attribute flip-flop and the pel mask are not touched here. A mode without a case of its own
// gets the text registers, yet mode_ keeps the number given.
void Vga::set_mode(uint8_t mode) {
    mode_ = mode;
    seq_.fill(0);
    gc_.fill(0);
    crtc_.fill(0);
    attr_.fill(0);
    seq_[0] = 0x03;
    seq_[2] = 0x0F;
    gc_[7] = 0x0F;
    gc_[8] = 0xFF;
    for (auto& p : planes_) p.fill(0);
    switch (mode) {
        case 0x0D:
            seq_[1] = 0x09;
            seq_[4] = 0x06;
            gc_[6] = 0x05;
            crtc_[0x07] = 0x1F;   // line compare bit 8 set: no split
            crtc_[0x09] = 0xC0;   // double scan, line compare bit 9 set
            crtc_[0x13] = 20;     // 40 bytes a row
            crtc_[0x18] = 0xFF;
            // Colours 8-15 go to DAC entries 10h-17h, whose bit 4 makes them bright: colour 9
            // becomes 11h, bright blue.
            for (int i = 0; i < 16; ++i) attr_[i] = uint8_t(i < 8 ? i : i + 8);
            attr_[0x10] = 0x01;
            attr_[0x12] = 0x0F;
            // Only the first 64 entries are loaded; entries 64-255 keep what an earlier mode or
            // the program put there.
            for (int i = 0; i < 64; ++i) dac_[i] = default_16_colour_dac(i);
            break;
        case 0x13:
            seq_[1] = 0x01;
            seq_[4] = 0x0E;       // chain four
            gc_[5] = 0x40;
            gc_[6] = 0x05;
            crtc_[0x07] = 0x1F;
            crtc_[0x09] = 0xC1;
            crtc_[0x13] = 40;
            crtc_[0x18] = 0xFF;
            for (int i = 0; i < 16; ++i) attr_[i] = uint8_t(i);
            attr_[0x10] = 0x41;
            attr_[0x12] = 0x0F;
            for (int i = 0; i < 256; ++i) dac_[i] = default_256_colour_dac(i);
            break;
        default:  // text
            seq_[1] = 0x00;
            seq_[4] = 0x02;
            gc_[5] = 0x10;
            gc_[6] = 0x0E;
            crtc_[0x07] = 0x1F;
            crtc_[0x09] = 0x4F;
            crtc_[0x13] = 40;
            crtc_[0x18] = 0xFF;
            for (int i = 0; i < 16; ++i) attr_[i] = uint8_t(i < 8 ? (i == 6 ? 0x14 : i) : i + 48);
            attr_[0x10] = 0x0C;
            attr_[0x12] = 0x0F;
            for (int i = 0; i < 64; ++i) dac_[i] = default_16_colour_dac((i & 7) | (i & 0x38 ? 0x10 : 0));
            break;
    }
    // Must come last, since it derives the write shortcuts from the registers set above.
    update_plain_write();
}

void Vga::update_plain_write() {
    // Set/reset matters only on planes that the map mask lets through, hence the AND of the two
    // registers. The 1Fh mask covers both the rotation count and the logical function.
    plain_write_ = !(seq_[4] & 0x08) && (gc_[5] & 3) == 0 && (gc_[1] & seq_[2] & 0x0F) == 0 &&
                   (gc_[3] & 0x1F) == 0 && gc_[8] == 0xFF;
    // Indexed by the map mask: a mask with a single bit gives its plane (4 gives plane 2), and an
    // empty or mixed mask gives -1.
    static constexpr int8_t kLone[16] = {-1, 0, 1, -1, 2, -1, -1, -1, 3, -1, -1, -1, -1, -1, -1, -1};
    lone_plane_ = plain_write_ ? kLone[seq_[2] & 0x0F] : -1;
}

uint8_t Vga::read(uint16_t offset) {
    // The low two address bits pick the plane, so offset 5 is byte 1 of plane 1. The latches are
    // left alone on this path.
    if (seq_[4] & 0x08) return planes_[offset & 3][offset >> 2];  // chain four
    // All four latches load whichever plane is answered; later writes merge with them, so even a
    // read whose value is dropped has an effect.
    for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][offset];
    if (gc_[5] & 0x08) {
        // Colour compare: a bit is set where every plane that counts
        // matches the compare colour.
        uint8_t result = 0xFF;
        for (int p = 0; p < 4; ++p) {
            if (!(gc_[7] >> p & 1)) continue;
            uint8_t want = (gc_[2] >> p & 1) ? 0xFF : 0x00;
            // XOR leaves 0 where the bits agree, and the inversion turns that into 1. Planes left
            // out by register 7 cannot clear a bit, so with none chosen the answer is FFh.
            result &= uint8_t(~(latch_[p] ^ want));
        }
        return result;
    }
    return latch_[gc_[4] & 3];
}

void Vga::write(uint16_t offset, uint8_t value) {
    uint8_t mask = seq_[2] & 0x0F;
    if (plain_write_) {
        for (int p = 0; p < 4; ++p)
            if (mask >> p & 1) planes_[p][offset] = value;
        return;
    }
    if (seq_[4] & 0x08) {  // chain four
        int p = offset & 3;
        if (mask >> p & 1) planes_[p][offset >> 2] = value;
        return;
    }
    int write_mode = gc_[5] & 3;
    // The CPU byte is ignored here: four plane bytes move at once, taken from the last read.
    if (write_mode == 1) {
        for (int p = 0; p < 4; ++p)
            if (mask >> p & 1) planes_[p][offset] = latch_[p];
        return;
    }
    uint8_t bit_mask = gc_[8];
    int function = gc_[3] >> 3 & 3;
    uint8_t rotated = rotate_right(value, gc_[3] & 7);
    if (write_mode == 3) {
        // In write mode 3 the rotated CPU byte only narrows the bit mask; the data itself comes
        // from set/reset for each plane.
        bit_mask &= rotated;
    }
    for (int p = 0; p < 4; ++p) {
        if (!(mask >> p & 1)) continue;
        uint8_t data;
        // Mode 0 takes the set/reset bit on planes enabled for it and the rotated byte elsewhere.
        // Mode 2 spreads bit p of the CPU byte over the whole of plane p.
        if (write_mode == 0)
            data = (gc_[1] >> p & 1) ? ((gc_[0] >> p & 1) ? 0xFF : 0x00) : rotated;
        else if (write_mode == 2)
            data = (value >> p & 1) ? 0xFF : 0x00;
        else
            data = (gc_[0] >> p & 1) ? 0xFF : 0x00;
        uint8_t l = latch_[p];
        switch (function) {
            case 1: data &= l; break;
            case 2: data |= l; break;
            case 3: data ^= l; break;
            default: break;
        }
        // Bits outside the mask come from the latch, not from memory, so a caller who wants them
        // preserved must read the same address first. Data F0h, mask 3Ch and latch 0Fh store 33h.
        planes_[p][offset] = uint8_t((data & bit_mask) | (l & ~bit_mask));
    }
}

void Vga::move(uint16_t to, uint16_t from, uint32_t n) {
    // Without this, from + n - 1 would name the byte before the source and load the latches from
    // it.
    if (n == 0) return;
    uint8_t mask = seq_[2] & 0x0F;
    bool latched = !(seq_[4] & 0x08) && (gc_[5] & 3) == 1;
    if (latched && (to <= from || to >= from + n)) {
        // Each byte written is the latches of the byte just read: the planes
        // of the map mask are copied, and the latches end as the last
        // source byte stands (no write reaches it before it is read).
        for (int p = 0; p < 4; ++p)
            if (mask >> p & 1) std::memmove(&planes_[p][to], &planes_[p][from], n);
        for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][from + n - 1];
        return;
    }
    // From 10 to 11 with n = 3, each read finds the byte just written, so bytes 11-13 all take
    // byte 10. A written plane therefore ends with that byte in its latch, while a masked-off
    // plane ends with its own last source byte.
    if (latched && to == from + 1) {
        // A move one byte up carries the first byte along the whole run.
        for (int p = 0; p < 4; ++p) {
            latch_[p] = planes_[p][from];
            if (mask >> p & 1) std::memset(&planes_[p][to], latch_[p], n);
            else latch_[p] = planes_[p][from + n - 1];
        }
        return;
    }
    // Other overlaps and write modes need the exact order, each byte read before it is written,
    // because later reads may see earlier writes.
    for (uint32_t i = 0; i < n; ++i) write(uint16_t(to + i), read(uint16_t(from + i)));
}

void Vga::fill(uint16_t to, uint8_t value, uint32_t n) {
    // A lone plane implies plain writes, so no other register needs checking. Writes do not change
    // the latches, so the shortcut has none to update.
    if (lone_plane_ >= 0) {
        std::memset(&planes_[lone_plane_][to], value, n);
        return;
    }
    if (plain_write_) {
        uint8_t mask = seq_[2] & 0x0F;
        for (int p = 0; p < 4; ++p)
            if (mask >> p & 1) std::memset(&planes_[p][to], value, n);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) write(uint16_t(to + i), value);
}

void Vga::write_run(uint16_t to, const uint8_t* bytes, uint32_t n) {
    if (lone_plane_ >= 0) {
        std::memcpy(&planes_[lone_plane_][to], bytes, n);
        return;
    }
    if (plain_write_) {
        uint8_t mask = seq_[2] & 0x0F;
        for (int p = 0; p < 4; ++p)
            if (mask >> p & 1) std::memcpy(&planes_[p][to], bytes, n);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) write(uint16_t(to + i), bytes[i]);
}

void Vga::read_run(uint16_t from, uint8_t* out, uint32_t n) {
    if (n == 0) return;
    // Chain four spreads consecutive offsets over the planes and colour compare combines them, so
    // neither is a straight copy of one plane.
    if ((seq_[4] & 0x08) || (gc_[5] & 0x08)) {
        for (uint32_t i = 0; i < n; ++i) out[i] = read(uint16_t(from + i));
        return;
    }
    // Read mode 0 answers the chosen plane; the latches keep the last byte.
    std::memcpy(out, &planes_[gc_[4] & 3][from], n);
    for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][from + n - 1];
}

uint8_t Vga::in(uint16_t port) {
    switch (port) {
        case 0x3C0: return attr_index_;
        case 0x3C1: return attr_[attr_index_ & 0x1F];
        case 0x3C4: return seq_index_;
        case 0x3C5: return seq_[seq_index_ & 7];
        case 0x3C6: return pel_mask_;
        case 0x3C8: return dac_write_index_;
        case 0x3C9: {
            // The three components come out in turn, then the index moves on by itself, wrapping
            // from 255 to 0. Reading and writing keep separate positions, so one does not disturb
            // the other.
            uint8_t v = dac_[dac_read_index_][dac_read_component_];
            if (++dac_read_component_ == 3) {
                dac_read_component_ = 0;
                ++dac_read_index_;
            }
            return v;
        }
        case 0x3CC: return 0x63;
        case 0x3CE: return gc_index_;
        case 0x3CF: return gc_[gc_index_ & 15];
        case 0x3B4:
        case 0x3D4: return crtc_index_;
        case 0x3B5:
        case 0x3D5: return crtc_[crtc_index_ & 31];
        case 0x3BA:
        // With no clock attached the answer is that no retrace is under way.
        case 0x3DA: return input_status(clock_ && clock_->in_retrace());
        default: return 0xFF;
    }
}

uint8_t Vga::input_status(bool retrace) {
    // Reading the status makes the next write to 3C0h an index again; programs rely on this to
    // know which half comes next.
    attr_flipflop_ = false;
    // Bit 3 reports the vertical retrace and bit 0 that the display is blanked; both are set
    // together here.
    return uint8_t(retrace ? 0x09 : 0x00);
}

void Vga::out(uint16_t port, uint8_t value) {
    switch (port) {
        case 0x3C0:
            // Index and data share one port and alternate, with the flip-flop telling which is
            // due.
            if (!attr_flipflop_)
                attr_index_ = value;
            else
                attr_[attr_index_ & 0x1F] = value;
            attr_flipflop_ = !attr_flipflop_;
            break;
        case 0x3C4: seq_index_ = value; break;
        case 0x3C5:
            seq_[seq_index_ & 7] = value;
            update_plain_write();
            break;
        case 0x3C6: pel_mask_ = value; break;
        case 0x3C7:
            dac_read_index_ = value;
            dac_read_component_ = 0;
            break;
        case 0x3C8:
            dac_write_index_ = value;
            dac_component_ = 0;
            break;
        case 0x3C9:
            dac_[dac_write_index_][dac_component_] = value & 0x3F;
            // After the third component the next entry follows without a new index: index 5 and
            // six writes fill entries 5 and 6.
            if (++dac_component_ == 3) {
                dac_component_ = 0;
                ++dac_write_index_;
            }
            break;
        case 0x3CE: gc_index_ = value; break;
        case 0x3CF:
            gc_[gc_index_ & 15] = value;
            update_plain_write();
            break;
        case 0x3B4:
        case 0x3D4: crtc_index_ = value; break;
        case 0x3B5:
        case 0x3D5: crtc_[crtc_index_ & 31] = value; break;
        default: break;
    }
}

void Vga::set_registers(const Registers& r) {
    seq_ = r.seq;
    gc_ = r.gc;
    latch_ = r.latch;
    seq_index_ = r.seq_index;
    gc_index_ = r.gc_index;
    // The shortcuts are not part of Registers, so they have to be worked out again from the
    // restored values.
    update_plain_write();
}

void Vga::set_rest_registers() {
    seq_[2] = 0x0F;
    gc_[0] = gc_[1] = gc_[2] = gc_[3] = gc_[4] = 0;
    // Clears the write mode and the read mode bit but keeps the shift mode bits that set_mode()
    // chose for the display.
    gc_[5] &= uint8_t(~0x0B);
    gc_[7] = 0x0F;
    gc_[8] = 0xFF;
    update_plain_write();
}

uint16_t Vga::line_compare() const {
    // Ten bits spread over three registers. A split at 351 (15Fh) is 5Fh in register 18h, bit 4
    // set in register 07h and bit 6 clear in 09h.
    return uint16_t(crtc_[0x18] | (crtc_[0x07] >> 4 & 1) << 8 | (crtc_[0x09] >> 6 & 1) << 9);
}

int Vga::strip_first_row() const {
    // A row is scanned twice, and shows the strip when its second scan line
    // lies past the line compare (as scan_planar draws it).
    if (mode_ != 0x0D) return -1;
    // Row y is in the strip when 2y + 1 exceeds the line compare. For 351 the first such row is
    // 176; from 399 upward the result is 200 or more, so there is no strip.
    int row = (line_compare() + 1) / 2;
    return row < ScanOut::kHeight ? row : -1;
}

void Vga::set_dac(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    dac_[index] = {uint8_t(r & 0x3F), uint8_t(g & 0x3F), uint8_t(b & 0x3F)};
}

namespace {

// Eight pixels of one plane byte, one byte each with the plane's bit in bit 0,
// leftmost (bit 7) first in memory.
struct Spread {
    uint64_t of[256];
    constexpr Spread() : of{} {
        // Byte 81h has its outer pixels set, so bytes 0 and 7 of the entry become 1 and the rest
        // stay 0.
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                if (b >> (7 - i) & 1) of[b] |= uint64_t(1) << (8 * i);
    }
};
constexpr Spread kSpread;

}  // namespace

template <typename Pixel>
void Vga::scan_planar(Pixel* out, const Pixel (&colour)[16], uint16_t start) const {
    constexpr int W = ScanOut::kWidth, H = ScanOut::kHeight;
    // The offset register counts in words: 20 means 40 bytes a row.
    uint16_t pitch = uint16_t(crtc_[0x13] * 2);
    uint16_t split = line_compare();
    for (int y = 0; y < H; ++y) {
        // Each row is scanned twice; the second scan line stands for it.
        int scan = 2 * y + 1;
        uint16_t row_addr = scan > split ? uint16_t((scan - split - 1) / 2 * pitch)
                                         : uint16_t(start + y * pitch);
        Pixel* row = out + y * W;
        for (int xb = 0; xb < W / 8; ++xb) {
            uint16_t a = uint16_t(row_addr + xb);
            // Each pixel has its own byte holding 0 or 1, so shifts of up to 3 stack the plane
            // bits into a number 0-15 without spilling into the next pixel.
            uint64_t c = kSpread.of[planes_[0][a]] | kSpread.of[planes_[1][a]] << 1 |
                         kSpread.of[planes_[2][a]] << 2 | kSpread.of[planes_[3][a]] << 3;
            for (int bit = 0; bit < 8; ++bit) row[xb * 8 + bit] = colour[c >> (8 * bit) & 15];
        }
    }
}

void Vga::scan_indices(std::array<uint8_t, ScanOut::kWidth * ScanOut::kHeight>& out) const {
    constexpr int W = ScanOut::kWidth, H = ScanOut::kHeight;
    if (mode_ == 0x13) {
        // Same layout as the chain-four CPU path: pixel 5 is byte 1 of plane 1.
        for (int i = 0; i < W * H; ++i) out[i] = planes_[i & 3][i >> 2];
        return;
    }
    if (mode_ != 0x0D) {
        out.fill(0);
        return;
    }
    uint8_t colour[16];
    // Planes switched off in attribute register 12h count as 0 bits before the palette lookup.
    uint8_t enable = attr_[0x12] & 0x0F;
    for (int c = 0; c < 16; ++c) colour[c] = attr_[c & enable] & 0x3F;
    scan_planar(out.data(), colour, start_address());
}

Rgb Vga::rgb(uint8_t index) const {
    const auto& d = dac_[index & pel_mask_];
    // Scales 6 bits to 8 so that the ends meet exactly: 0 stays 0, 21 gives 85, 42 gives 170 and
    // 63 gives 255.
    return Rgb{uint8_t(d[0] * 255 / 63), uint8_t(d[1] * 255 / 63), uint8_t(d[2] * 255 / 63)};
}

void Vga::scan_out(ScanOut& out, uint16_t start) const {
    constexpr int W = ScanOut::kWidth, H = ScanOut::kHeight;
    if (mode_ == 0x0D) {
        // The sixteen colours the attribute controller and the DAC make of
        // the plane bits, looked up once for the whole picture.
        Rgb colour[16];
        uint8_t enable = attr_[0x12] & 0x0F;
        for (int c = 0; c < 16; ++c) colour[c] = rgb(attr_[c & enable] & 0x3F);
        scan_planar(out.pixels.data(), colour, start);
    } else if (mode_ == 0x13) {
        Rgb colour[256];
        // Here the pixel byte is the DAC index itself, without the attribute palette.
        for (int c = 0; c < 256; ++c) colour[c] = rgb(uint8_t(c));
        for (int i = 0; i < W * H; ++i) out.pixels[i] = colour[planes_[i & 3][i >> 2]];
    } else {
        // Text is not drawn: the whole picture takes DAC colour 0, and the border below is black.
        out.pixels.fill(rgb(0));
    }
    out.border = (mode_ == 0x0D || mode_ == 0x13) ? rgb(attr_[0x11]) : Rgb{0, 0, 0};
    out.mode = mode_;
}

}  // namespace pc
