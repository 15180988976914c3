#include "pc/cpu.h"

#include <unicorn/unicorn.h>

#include <exception>
#include <utility>

#include "pc/machine.h"

namespace pc {

namespace {

// The call's stack and the place its RETF comes back to, below the arena.
constexpr uint16_t kStackSeg = 0x0100, kStackTop = 0xF000;
constexpr FarPtr kReturnPoint{0x0060, 0x0000};
constexpr uint32_t kAdapterStart = 0xA0000, kMemoryEnd = 0x100000;
constexpr int kInterruptFlag = 0x0200;

}  // namespace

struct Cpu::Engine {
    uc_engine* uc = nullptr;
    Machine* m = nullptr;
    bool left = false;  // the routine did something that ends the call as failed
    // What the machine threw inside a hook (the front-end ending the run at
    // an interrupt window): it must not unwind through the emulator, so it
    // stops the emulation and is thrown again once the call is out.
    std::exception_ptr thrown;

    template <class F>
    static auto guarded(uc_engine* uc, Engine* e, F f) -> decltype(f()) {
        try {
            return f();
        } catch (...) {
            e->thrown = std::current_exception();
            uc_emu_stop(uc);
            return decltype(f())();
        }
    }

    ~Engine() {
        if (uc) uc_close(uc);
    }

    // The driver's CLI and STI hold the machine's interrupt windows off and
    // on as they would the mouse driver's interrupt; the port accesses are
    // where those windows open.
    static void follow_interrupt_flag(uc_engine* uc, Machine& m) {
        int flags = 0;
        uc_reg_read(uc, UC_X86_REG_EFLAGS, &flags);
        m.set_interrupts(flags & kInterruptFlag);
    }

    static uint32_t on_in(uc_engine* uc, uint32_t port, int size, void* user) {
        auto* e = static_cast<Engine*>(user);
        follow_interrupt_flag(uc, *e->m);
        return guarded(uc, e, [&] {
            uint32_t v = 0;
            for (int i = 0; i < size; ++i) v |= uint32_t(e->m->in(uint16_t(port + i))) << (8 * i);
            return v;
        });
    }
    static void on_out(uc_engine* uc, uint32_t port, int size, uint32_t value, void* user) {
        auto* e = static_cast<Engine*>(user);
        follow_interrupt_flag(uc, *e->m);
        guarded(uc, e, [&] {
            for (int i = 0; i < size; ++i) e->m->out(uint16_t(port + i), uint8_t(value >> (8 * i)));
        });
    }
    // The adapter's window and the ROM above it answer as the machine has them.
    static uint64_t on_read(uc_engine*, uint64_t offset, unsigned size, void* user) {
        auto* e = static_cast<Engine*>(user);
        uint64_t v = 0;
        for (unsigned i = 0; i < size; ++i)
            v |= uint64_t(e->m->read(uint32_t(kAdapterStart + offset + i))) << (8 * i);
        return v;
    }
    static void on_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user) {
        auto* e = static_cast<Engine*>(user);
        for (unsigned i = 0; i < size; ++i)
            e->m->write(uint32_t(kAdapterStart + offset + i), uint8_t(value >> (8 * i)));
    }
    // A driver has no business calling the machine's services from inside a
    // call: the call ends there.
    static void on_interrupt(uc_engine* uc, uint32_t, void* user) {
        static_cast<Engine*>(user)->left = true;
        uc_emu_stop(uc);
    }

    bool open(Machine& machine) {
        m = &machine;
        if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK) {
            uc = nullptr;
            return false;
        }
        uc_hook h;
        bool ok = uc_mem_map_ptr(uc, 0, kAdapterStart, UC_PROT_ALL, machine.ram()) == UC_ERR_OK &&
                  uc_mmio_map(uc, kAdapterStart, kMemoryEnd - kAdapterStart, on_read, this, on_write,
                              this) == UC_ERR_OK &&
                  uc_hook_add(uc, &h, UC_HOOK_INSN, reinterpret_cast<void*>(on_in), this, 1, 0,
                              UC_X86_INS_IN) == UC_ERR_OK &&
                  uc_hook_add(uc, &h, UC_HOOK_INSN, reinterpret_cast<void*>(on_out), this, 1, 0,
                              UC_X86_INS_OUT) == UC_ERR_OK &&
                  uc_hook_add(uc, &h, UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt), this, 1,
                              0) == UC_ERR_OK;
        if (!ok) {
            uc_close(uc);
            uc = nullptr;
        }
        return ok;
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
    uc_engine* uc = engine_->uc;
    engine_->left = false;
    engine_->thrown = nullptr;
    // Memory changes between calls (an image loaded where another was) pass
    // the processor by: what it translated before is thrown away.
    uc_ctl_flush_tlb(uc);

    // The return point holds a HLT, so a routine that returns somewhere
    // else than by RETF to it stops too.
    m_.ram()[kReturnPoint.linear()] = 0xF4;
    uint16_t sp = uint16_t(kStackTop - 4);
    uint8_t* stack = m_.ram() + FarPtr{kStackSeg, sp}.linear();
    stack[0] = uint8_t(kReturnPoint.off);
    stack[1] = uint8_t(kReturnPoint.off >> 8);
    stack[2] = uint8_t(kReturnPoint.seg);
    stack[3] = uint8_t(kReturnPoint.seg >> 8);

    int zero = 0;
    for (int reg : {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_ESI,
                    UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_FS, UC_X86_REG_GS})
        uc_reg_write(uc, reg, &zero);
    bool interrupts = m_.interrupts();
    int flags = 0x0002 | (interrupts ? kInterruptFlag : 0);  // the program's interrupt flag
    int cs = entry.seg, ss = kStackSeg, esp = sp;
    uc_reg_write(uc, UC_X86_REG_EFLAGS, &flags);
    uc_reg_write(uc, UC_X86_REG_CS, &cs);
    uc_reg_write(uc, UC_X86_REG_DS, &cs);
    uc_reg_write(uc, UC_X86_REG_ES, &cs);
    uc_reg_write(uc, UC_X86_REG_SS, &ss);
    uc_reg_write(uc, UC_X86_REG_ESP, &esp);

    uc_err err = uc_emu_start(uc, entry.linear(), kReturnPoint.linear(), 0, budget);
    // Whatever the driver left its flag at, the program goes on as it called.
    m_.set_interrupts(interrupts);
    if (engine_->thrown) std::rethrow_exception(std::exchange(engine_->thrown, nullptr));
    int ip = 0, back_cs = 0;
    uc_reg_read(uc, UC_X86_REG_EIP, &ip);
    uc_reg_read(uc, UC_X86_REG_CS, &back_cs);
    bool returned = FarPtr{uint16_t(back_cs), uint16_t(ip)}.linear() == kReturnPoint.linear();
    bool ok = err == UC_ERR_OK && !engine_->left && returned;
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
