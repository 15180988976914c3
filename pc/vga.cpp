// Placeholder adapter: being written.
#include "pc/vga.h"

#include "pc/clock.h"

namespace pc {

Vga::Vga() { reset(); }
void Vga::reset() {}
void Vga::set_mode(uint8_t mode) { mode_ = mode; }
uint8_t Vga::read(uint16_t offset) { return planes_[0][offset]; }
void Vga::write(uint16_t offset, uint8_t value) { planes_[0][offset] = value; }
bool Vga::owns_port(uint16_t port) const { return port >= 0x3C0 && port <= 0x3DF; }
uint8_t Vga::in(uint16_t) { return 0; }
void Vga::out(uint16_t, uint8_t) {}
uint16_t Vga::line_compare() const { return 1023; }
void Vga::set_dac(uint8_t index, uint8_t r, uint8_t g, uint8_t b) { dac_[index] = {r, g, b}; }
void Vga::scan_indices(std::array<uint8_t, ScanOut::kWidth * ScanOut::kHeight>& out) const { out.fill(0); }
void Vga::scan_out(ScanOut& out) const { out.pixels.fill(Rgb{0, 0, 0}); out.border = {0, 0, 0}; out.mode = mode_; }

}  // namespace pc
