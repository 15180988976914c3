#include "pc/cpu.h"

#include <x86emu.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <utility>

#include "pc/machine.h"

namespace pc {

namespace {

// The call's stack and the place its RETF comes back to, below the arena.
constexpr uint16_t kStackSeg = 0x0100, kStackTop = 0xF000;
constexpr FarPtr kReturnPoint{0x0060, 0x0000};
constexpr uint32_t kAdapterStart = 0xA0000, kMemoryEnd = 0x100000;
// The processor runs the call in slices, so the wall clock is looked at
// between them without slowing every instruction.
constexpr uint64_t kSlice = 1u << 20;
constexpr int kMostPrefixes = 14;  // an instruction is at most 15 bytes long

unsigned access_bytes(unsigned type) {
    switch (type & 0xFF) {
        case X86EMU_MEMIO_16: return 2;
        case X86EMU_MEMIO_32: return 4;
        default: return 1;
    }
}

bool is_prefix(uint8_t b) {
    switch (b) {
        case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:
        case 0x66: case 0x67: case 0xF0: case 0xF2: case 0xF3:
            return true;
        default:
            return false;
    }
}

// What a real-mode program may do on the machine's own processor but a
// driver has no business doing in a call: load descriptor tables or task
// registers, touch the control, debug or test registers, model-specific
// registers, caches, or leave real mode.
bool is_privileged_0f(uint8_t b) {
    switch (b) {
        case 0x00: case 0x01: case 0x05: case 0x06: case 0x07: case 0x08: case 0x09:
        case 0x20: case 0x21: case 0x22: case 0x23: case 0x24: case 0x26:
        case 0x30: case 0x32: case 0x34: case 0x35:
            return true;
        default:
            return false;
    }
}

// The prefixes of an instruction that matter to the ones run here.
struct Prefixes {
    bool wide = false, address32 = false, repeat = false;
    int seg = R_DS_INDEX;
    void take(uint8_t b) {
        switch (b) {
            case 0x66: wide = true; break;
            case 0x67: address32 = true; break;
            case 0xF2: case 0xF3: repeat = true; break;
            case 0x26: seg = R_ES_INDEX; break;
            case 0x2E: seg = R_CS_INDEX; break;
            case 0x36: seg = R_SS_INDEX; break;
            case 0x3E: seg = R_DS_INDEX; break;
            case 0x64: seg = R_FS_INDEX; break;
            case 0x65: seg = R_GS_INDEX; break;
        }
    }
};

}  // namespace

struct Cpu::Engine {
    x86emu_t* emu = nullptr;
    Machine* m = nullptr;
    bool returned = false;  // the routine came back to the return point
    bool failed = false;    // it did something that ends the call as failed
    bool resume = false;    // stopped for an instruction run here: go on
    // What the machine threw inside a handler (the front-end ending the run
    // at an interrupt window): it must not unwind through the processor, so
    // it stops the processor and is thrown again once the call is out.
    std::exception_ptr thrown;

    ~Engine() {
        if (emu) x86emu_done(emu);
    }

    static Engine& of(x86emu_t* emu) { return *static_cast<Engine*>(emu->_private); }

    void fail() {
        failed = true;
        x86emu_stop(emu);
    }

    uint8_t byte_at(uint32_t linear) {
        linear &= kMemoryEnd - 1;
        return linear < kAdapterStart ? m->ram()[linear] : m->read(linear);
    }

    // The driver's CLI and STI hold the machine's interrupt windows off and
    // on as they would the mouse driver's interrupt; the port accesses are
    // where those windows open.
    void follow_interrupt_flag() { m->set_interrupts(emu->x86.R_FLG & F_IF); }

    // Every memory and port access of the processor comes here: memory is
    // the machine's first megabyte (the adapter's window through the
    // adapter), ports are the machine's bus. Nothing reaches the host's.
    static unsigned memio(x86emu_t* emu, u32 addr, u32* val, unsigned type) {
        Engine& e = of(emu);
        unsigned n = access_bytes(type);
        unsigned kind = type & ~0xFFu;
        if (e.thrown || e.failed) {
            // The call is over; the instruction that is still running sees
            // an empty bus.
            if (kind != X86EMU_MEMIO_W && kind != X86EMU_MEMIO_O) *val = 0xFFFFFFFFu >> (32 - 8 * n);
            return 0;
        }
        // Plain memory below the adapter, where nearly every access of a
        // call falls (its code, its data, the grab buffer), is the machine's
        // RAM as it is: read and written here without going round the bus.
        if (addr + 4 <= kAdapterStart && kind != X86EMU_MEMIO_I && kind != X86EMU_MEMIO_O) {
            uint8_t* at = e.m->ram() + addr;
            // (The host is little-endian, as the processor is.)
            if (kind == X86EMU_MEMIO_W) {
                if (n == 1) *at = uint8_t(*val);
                else if (n == 2) std::memcpy(at, val, 2);
                else std::memcpy(at, val, 4);
            } else if (n == 1) {
                *val = *at;
            } else if (n == 2) {
                uint16_t v;
                std::memcpy(&v, at, 2);
                *val = v;
            } else {
                std::memcpy(val, at, 4);
            }
            return 0;
        }
        try {
            switch (kind) {
                case X86EMU_MEMIO_I: {
                    e.follow_interrupt_flag();
                    u32 v = 0;
                    for (unsigned i = 0; i < n; ++i) v |= u32(e.m->in(uint16_t(addr + i))) << (8 * i);
                    *val = v;
                    break;
                }
                case X86EMU_MEMIO_O:
                    e.follow_interrupt_flag();
                    for (unsigned i = 0; i < n; ++i) e.m->out(uint16_t(addr + i), uint8_t(*val >> (8 * i)));
                    break;
                case X86EMU_MEMIO_W:
                    if (addr < kAdapterStart && addr + n <= kAdapterStart) {
                        for (unsigned i = 0; i < n; ++i) e.m->ram()[addr + i] = uint8_t(*val >> (8 * i));
                    } else {
                        for (unsigned i = 0; i < n; ++i) e.m->write(addr + i, uint8_t(*val >> (8 * i)));
                    }
                    break;
                default: {  // a read or an instruction fetch
                    u32 v = 0;
                    if (addr < kAdapterStart && addr + n <= kAdapterStart) {
                        for (unsigned i = 0; i < n; ++i) v |= u32(e.m->ram()[addr + i]) << (8 * i);
                    } else {
                        for (unsigned i = 0; i < n; ++i) v |= u32(e.m->read(addr + i)) << (8 * i);
                    }
                    *val = v;
                    break;
                }
            }
        } catch (...) {
            e.thrown = std::current_exception();
            x86emu_stop(emu);
        }
        return 0;
    }

    // A driver has no business calling the machine's services from inside a
    // call, and a fault (an instruction the processor refuses, a division by
    // zero, a bound exceeded) ends the call too.
    static int interrupt(x86emu_t* emu, u8, unsigned) {
        of(emu).fail();
        return 1;
    }

    // Before each instruction: the call ends when the routine is back at the
    // return point, and fails when its stack has left its segment or the
    // instruction is one a driver may not run.
    static int before_instruction(x86emu_t* emu) {
        Engine& e = of(emu);
        const x86emu_regs_t& r = emu->x86;
        uint32_t at = r.R_CS_BASE + r.R_EIP;
        if (at == kReturnPoint.linear()) {
            // Only a RETF from the call's own frame is a return; anything
            // else that gets here has run away.
            if (r.R_SS == kStackSeg && r.R_SP == kStackTop)
                e.returned = true;
            else
                e.failed = true;
            return 1;
        }
        if (r.R_SS == kStackSeg && r.R_SP > kStackTop) {
            e.failed = true;
            return 1;
        }
        // The instruction's bytes as the processor fetches them: the offset
        // wraps round the end of the code segment.
        auto fetch = [&](unsigned k) { return e.byte_at(r.R_CS_BASE + uint16_t(r.R_EIP + k)); };
        Prefixes p;
        unsigned length = 0;
        uint8_t b = fetch(length);
        for (int i = 0; i < kMostPrefixes && is_prefix(b); ++i) {
            p.take(b);
            b = fetch(++length);
        }
        // An instruction longer than the processor takes (15 bytes) is
        // refused; the library would copy all of it into a buffer of 32.
        if (is_prefix(b)) {
            e.failed = true;
            return 1;
        }
        if (b == 0x6D || b == 0x6F) {
            e.port_string(b == 0x6D, p, length + 1);
            return 1;  // the run goes on after the instruction
        }
        // Only these look at the byte after the opcode.
        if (b != 0xF4 && b != 0x0F && b != 0xD4 && b != 0xF7) return 0;
        uint8_t next = fetch(length + 1);
        bool refused = b == 0xF4 || (b == 0x0F && is_privileged_0f(next)) || e.would_trap_the_host(b, p, next);
        if (refused) e.failed = true;
        return refused;
    }

    // The library divides with the host's own instructions, which trap
    // where the processor would raise its divide error: AAM by zero, and a
    // signed division of the most negative word or doubleword dividend by
    // -1. Every divisor leaves that dividend's quotient out of range, so the
    // processor raises the error whatever it is divided by: the call ends
    // here, as the divide error would end it.
    bool would_trap_the_host(uint8_t op, const Prefixes& p, uint8_t next) {
        if (op == 0xD4) return next == 0;
        if (op != 0xF7 || ((next >> 3) & 7) != 7) return false;  // not IDIV
        const x86emu_regs_t& r = emu->x86;
        return p.wide ? r.R_EDX == 0x80000000u && r.R_EAX == 0 : r.R_DX == 0x8000 && r.R_AX == 0;
    }

    // INSW, INSD, OUTSW and OUTSD, with or without REP. The library steps
    // SI or DI by one byte whatever the size, so a driver reading a line of
    // its card with REP INSW would get every word on top of the last: these
    // run here instead, as the processor has them.
    void port_string(bool in, const Prefixes& p, uint32_t length) {
        x86emu_regs_t& r = emu->x86;
        unsigned n = p.wide ? 4 : 2;
        unsigned type = p.wide ? X86EMU_MEMIO_32 : X86EMU_MEMIO_16;
        int32_t step = (r.R_FLG & F_DF) ? -int32_t(n) : int32_t(n);
        uint32_t mask = p.address32 ? 0xFFFFFFFFu : 0xFFFFu;
        uint32_t count = p.repeat ? (r.R_ECX & mask) : 1;
        uint32_t& index = in ? r.R_EDI : r.R_ESI;
        uint32_t base = in ? r.R_ES_BASE : r.seg[p.seg].base;
        for (; count > 0 && !failed && !thrown; --count) {
            u32 v = 0;
            uint32_t addr = base + (index & mask);
            if (in) {
                memio(emu, r.R_DX, &v, type | X86EMU_MEMIO_I);
                memio(emu, addr, &v, type | X86EMU_MEMIO_W);
            } else {
                memio(emu, addr, &v, type | X86EMU_MEMIO_R);
                memio(emu, r.R_DX, &v, type | X86EMU_MEMIO_O);
            }
            index = (index & ~mask) | ((index + uint32_t(step)) & mask);
            if (p.repeat) r.R_ECX = (r.R_ECX & ~mask) | ((r.R_ECX - 1) & mask);
        }
        r.R_EIP = (r.R_EIP + length) & 0xFFFF;
        ++r.R_TSC;
        resume = true;
    }

    static void refuse(x86emu_t* emu) { of(emu).fail(); }

    bool open(Machine& machine) {
        m = &machine;
        // No memory and no port of its own: every access goes through memio.
        emu = x86emu_new(0, 0);
        if (!emu) return false;
        emu->_private = this;
        x86emu_set_memio_handler(emu, memio);
        x86emu_set_intr_handler(emu, interrupt);
        x86emu_set_code_handler(emu, before_instruction);
        x86emu_set_rdmsr_handler(emu, refuse);
        x86emu_set_wrmsr_handler(emu, refuse);
        return true;
    }

    // Fresh registers for a call of entry with the stack at sp; DS = ES =
    // the routine's segment.
    void start(FarPtr entry, uint16_t sp, bool interrupts) {
        x86emu_reset(emu);
        x86emu_regs_t& r = emu->x86;
        r.R_EAX = r.R_EBX = r.R_ECX = r.R_EDX = 0;
        r.R_ESI = r.R_EDI = r.R_EBP = 0;
        x86emu_set_seg_register(emu, r.R_CS_SEL, entry.seg);
        x86emu_set_seg_register(emu, r.R_DS_SEL, entry.seg);
        x86emu_set_seg_register(emu, r.R_ES_SEL, entry.seg);
        x86emu_set_seg_register(emu, r.R_SS_SEL, kStackSeg);
        x86emu_set_seg_register(emu, r.R_FS_SEL, 0);
        x86emu_set_seg_register(emu, r.R_GS_SEL, 0);
        r.R_EIP = entry.off;
        r.R_ESP = sp;
        r.R_EFLG = F_ALWAYS_ON | (interrupts ? F_IF : 0);  // the program's interrupt flag
        returned = failed = false;
        thrown = nullptr;
    }
};

Cpu::Cpu(Machine& m) : m_(m) {}
Cpu::~Cpu() = default;

bool Cpu::far_call(FarPtr entry, uint64_t budget) {
    if (!engine_) {
        // Made on the first call: most machines never run a driver.
        auto e = std::make_unique<Engine>();
        if (!e->open(m_)) return false;
        engine_ = std::move(e);
    }
    Engine& e = *engine_;

    // The far return address on the call's stack.
    uint16_t sp = uint16_t(kStackTop - 4);
    uint8_t* stack = m_.ram() + FarPtr{kStackSeg, sp}.linear();
    stack[0] = uint8_t(kReturnPoint.off);
    stack[1] = uint8_t(kReturnPoint.off >> 8);
    stack[2] = uint8_t(kReturnPoint.seg);
    stack[3] = uint8_t(kReturnPoint.seg >> 8);

    bool interrupts = m_.interrupts();
    e.start(entry, sp, interrupts);
    auto deadline = std::chrono::steady_clock::now() + kCallTime;
    const uint64_t start = e.emu->x86.R_TSC;
    bool timed_out = false, sliced = false;
    for (;;) {
        uint64_t done = e.emu->x86.R_TSC - start;
        if (done >= budget) break;
        if (std::chrono::steady_clock::now() > deadline) {
            timed_out = true;
            break;
        }
        if (std::exchange(sliced, false)) {
            // Between slices the machine's interrupts come in, as they would
            // at any instruction while the driver allows them: the window
            // answers (closing it ends the run) and the mouse moves.
            e.follow_interrupt_flag();
            try {
                m_.interrupt_window();
            } catch (...) {
                m_.set_interrupts(interrupts);
                throw;
            }
        }
        // The bound is on the processor's own instruction counter.
        e.emu->max_instr = e.emu->x86.R_TSC + std::min(budget - done, kSlice);
        unsigned why = x86emu_run(e.emu, X86EMU_RUN_MAX_INSTR);
        if (std::exchange(e.resume, false) && !e.failed && !e.thrown) continue;
        if (e.returned || e.failed || e.thrown || !(why & X86EMU_RUN_MAX_INSTR)) break;
        sliced = true;
    }
    // Whatever the driver left its flag at, the program goes on as it called.
    m_.set_interrupts(interrupts);
    if (e.thrown) std::rethrow_exception(std::exchange(e.thrown, nullptr));
    bool ok = e.returned && !e.failed && !timed_out;
    if (!ok) m_.log.add("driver call failed");
    return ok;
}

FarPtr Cpu::alloc(uint32_t bytes) {
    if (bytes == 0 || bytes > m_.dos.farcoreleft()) return FarPtr{};
    uint32_t size = (bytes + 15) & ~15u;
    uint32_t at = kArenaStart;
    for (auto [start, used] : blocks_) {
        if (start - at >= size) break;
        at = start + used;
    }
    if (at + size > kArenaEnd || at + size < at) return FarPtr{};
    blocks_[at] = size;
    return FarPtr{uint16_t(at >> 4), uint16_t(at & 15)};
}

void Cpu::free(FarPtr block) { blocks_.erase(block.linear()); }

}  // namespace pc
