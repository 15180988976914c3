// Register and address types of the PC the program runs on.
#pragma once
#include <cstdint>

namespace pc {

// A real-mode segment:offset address.
struct FarPtr {
    uint16_t seg = 0;
    uint16_t off = 0;
    constexpr uint32_t linear() const { return (uint32_t(seg) << 4) + off; }
    constexpr bool is_null() const { return seg == 0 && off == 0; }
    constexpr FarPtr operator+(uint16_t n) const { return FarPtr{seg, uint16_t(off + n)}; }
    friend constexpr bool operator==(FarPtr a, FarPtr b) { return a.seg == b.seg && a.off == b.off; }
};

// The register file handed to a software interrupt, as the C run time of the
// machine shapes it: word registers and their byte halves share storage.
struct WordRegs {
    uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct ByteRegs {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
    WordRegs x;
    ByteRegs h;
};
struct SREGS {
    uint16_t es, cs, ss, ds;
};

// Services that take ES:DX as the address of a buffer or of a routine get
// the buffer or the routine through this record, since the program's data
// lives in host memory rather than in the machine's first megabyte.
using MouseHandler = void (*)(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);
struct HostRefs {
    const void* buf = nullptr;      // ES:DX buffer (block DAC load and the like)
    void* out = nullptr;            // ES:DI / ES:BX result buffer
    MouseHandler handler = nullptr; // mouse event handler (service 0Ch)
};

}  // namespace pc
