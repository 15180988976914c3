// The EGA/VGA adapter: four 64 KB planes behind the CPU window at A000, the
// sequencer, graphics controller with its latches, CRTC, attribute
// controller and DAC, and the scan-out of what the monitor shows.
#pragma once
#include <array>
#include <cstdint>

namespace pc {

class Clock;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// What the monitor shows now: 320 x 200 colours (8 bits each channel), the
// overscan colour, and the mode.
struct ScanOut {
    static constexpr int kWidth = 320, kHeight = 200;
    std::array<Rgb, kWidth * kHeight> pixels;
    Rgb border;
    uint8_t mode;
};

class Vga {
public:
    static constexpr uint32_t kPlaneSize = 0x10000;

    Vga();
    void reset();

    // Mode set by the BIOS: 0x0D planar 16 colours, 0x13 linear 256 colours,
    // 0x03 text. Loads the default attribute and DAC tables and clears memory.
    void set_mode(uint8_t mode);
    uint8_t mode() const { return mode_; }

    // CPU access to the window A000:0000-FFFF (offset within the window).
    uint8_t read(uint16_t offset);
    void write(uint16_t offset, uint8_t value);
    // Runs of CPU accesses, each exactly as the same reads and writes one
    // byte at a time upward would be: a string move (a read of each source
    // byte, then its write) and a string store. The runs must not pass the
    // window's end.
    void move(uint16_t to, uint16_t from, uint32_t n);
    void fill(uint16_t to, uint8_t value, uint32_t n);
    void write_run(uint16_t to, const uint8_t* bytes, uint32_t n);
    // n bytes read upward into `out`, each as read() would answer it; the
    // latches end as the last read leaves them.
    void read_run(uint16_t from, uint8_t* out, uint32_t n);

    // Ports 0x3C0-0x3DF (and 0x3B4/0x3B5/0x3BA for monochrome addressing).
    bool owns_port(uint16_t port) const {
        return (port >= 0x3C0 && port <= 0x3DF) || (port >= 0x3B4 && port <= 0x3BA);
    }
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);

    void attach_clock(Clock* clock) { clock_ = clock; }
    // Input status 1 as a read of it answers, the retrace given.
    uint8_t input_status(bool retrace);

    // BIOS-level access.
    void set_start_address(uint16_t addr) { crtc_[0x0C] = addr >> 8; crtc_[0x0D] = addr & 0xFF; }
    uint16_t start_address() const { return uint16_t(crtc_[0x0C] << 8 | crtc_[0x0D]); }
    uint16_t line_compare() const;
    // The first of the 200 rows on the screen that shows display memory
    // from its start (the split screen's strip below the line compare),
    // or -1 when the screen has no strip.
    int strip_first_row() const;
    void set_dac(uint8_t index, uint8_t r, uint8_t g, uint8_t b);  // 6-bit values
    std::array<uint8_t, 3> dac(uint8_t index) const { return dac_[index]; }
    void set_attribute(uint8_t index, uint8_t value) { attr_[index & 0x1F] = value; }
    uint8_t attribute(uint8_t index) const { return attr_[index & 0x1F]; }
    void set_overscan(uint8_t colour) { attr_[0x11] = colour; }

    // Registers as they stand (for tests and the scan-out).
    uint8_t seq(uint8_t index) const { return seq_[index & 7]; }
    uint8_t gc(uint8_t index) const { return gc_[index & 15]; }
    uint8_t crtc(uint8_t index) const { return crtc_[index & 31]; }
    std::array<uint8_t, 4> latches() const { return latch_; }

    // Display memory, bypassing the CPU path (scan-out, tests, the BIOS).
    uint8_t plane_byte(int plane, uint32_t offset) const { return planes_[plane & 3][offset & 0xFFFF]; }
    void set_plane_byte(int plane, uint32_t offset, uint8_t v) { planes_[plane & 3][offset & 0xFFFF] = v; }

    // Colour index of each pixel the monitor shows (after the attribute
    // controller in planar modes), and the composed picture.
    void scan_indices(std::array<uint8_t, ScanOut::kWidth * ScanOut::kHeight>& out) const;
    void scan_out(ScanOut& out) const { scan_out(out, start_address()); }
    // As the monitor shows it during a frame: from the start address the
    // CRTC took when the frame's retrace began.
    void scan_out(ScanOut& out, uint16_t start) const;

    // What a routine of the program that programs the sequencer and the
    // graphics controller leaves behind, and the latches its last read
    // loaded: all an interrupting routine must give back untouched.
    struct Registers {
        std::array<uint8_t, 8> seq;
        std::array<uint8_t, 16> gc;
        std::array<uint8_t, 4> latch;
        uint8_t seq_index, gc_index;
    };
    Registers registers() const { return {seq_, gc_, latch_, seq_index_, gc_index_}; }
    void set_registers(const Registers& r);
    // The values a routine that draws may count on finding: all planes
    // written, plane 0 read, write and read mode 0, no set/reset, rotation
    // or logical function, every bit written, every plane compared.
    void set_rest_registers();

private:
    // Whether a CPU write simply stores its byte into the planes of the map
    // mask (write mode 0 without set/reset, rotation, logical function or
    // bit mask): what almost every write does, so it is kept ready.
    void update_plain_write();
    // The planar picture, each pixel's four plane bits looked up in colour.
    template <typename Pixel>
    void scan_planar(Pixel* out, const Pixel (&colour)[16], uint16_t start) const;
    Rgb rgb(uint8_t dac_index) const;

    uint8_t mode_ = 0x03;
    bool plain_write_ = false;
    // With plain writes through a map mask of one plane: that plane, else -1
    // (a picture's rows are written a plane at a time, in short runs).
    int lone_plane_ = -1;
    std::array<std::array<uint8_t, kPlaneSize>, 4> planes_{};
    std::array<uint8_t, 4> latch_{};
    std::array<uint8_t, 8> seq_{};
    std::array<uint8_t, 16> gc_{};
    std::array<uint8_t, 32> crtc_{};
    std::array<uint8_t, 32> attr_{};
    std::array<std::array<uint8_t, 3>, 256> dac_{};
    uint8_t seq_index_ = 0, gc_index_ = 0, crtc_index_ = 0, attr_index_ = 0;
    bool attr_flipflop_ = false;
    uint8_t dac_write_index_ = 0, dac_read_index_ = 0, dac_component_ = 0;
    uint8_t dac_read_component_ = 0;
    uint8_t pel_mask_ = 0xFF;
    Clock* clock_ = nullptr;
};

}  // namespace pc
