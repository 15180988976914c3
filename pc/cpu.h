// The processor, for the one thing the program hands it: a driver loaded
// from disk that is far-called. It is an interpreter that runs the driver
// in real mode over the machine's first megabyte (display memory through
// the adapter), with its IN and OUT on the machine's port bus and nowhere
// else. Each call may run only so many instructions and so long on the
// wall clock, so a driver that loops for ever, faults, or tries what a
// driver has no right to ends its call instead of the program.
//
// Memory such a driver must see comes from conventional memory below the
// adapter's window, handed out here.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "pc/types.h"

namespace pc {

class Machine;

class Cpu {
public:
    // Below this the machine keeps its vectors, its data area and the call's
    // stack and return point; conventional memory for drivers lies above it.
    static constexpr uint32_t kArenaStart = 0x10000;
    static constexpr uint32_t kArenaEnd = 0xA0000;
    static constexpr uint64_t kCallBudget = 50'000'000;  // instructions a call may run
    static constexpr std::chrono::milliseconds kCallTime{1000};  // and for how long: forty grabs' worth

    explicit Cpu(Machine& m);
    ~Cpu();
    Cpu(const Cpu&) = delete;
    Cpu& operator=(const Cpu&) = delete;

    // Calls entry as a far routine with fresh registers (DS = ES = its
    // segment) and a stack of its own. True when it came back with RETF
    // within the budget; false when it ran out of instructions or time,
    // faulted, let its stack leave its segment or left the machine (a
    // software interrupt, an instruction the processor refuses or a driver
    // may not run).
    bool far_call(FarPtr entry, uint64_t budget);
    bool far_call(FarPtr entry) { return far_call(entry, budget_); }
    // The budget of a call made without one (a fuzzing run keeps it small).
    void set_call_budget(uint64_t instructions) { budget_ = instructions; }

    // A block of conventional memory, or a null pointer when none is free
    // or the far heap's budget does not stretch to it.
    FarPtr alloc(uint32_t bytes);
    void free(FarPtr block);

private:
    struct Engine;
    Machine& m_;
    std::unique_ptr<Engine> engine_;
    std::map<uint32_t, uint32_t> blocks_;  // linear start -> size
    uint64_t budget_ = kCallBudget;
};

}  // namespace pc
