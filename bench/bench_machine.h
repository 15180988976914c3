// A headless machine, bound for the program's calls and in the planar
// 16-colour mode, for the benchmarks to run on.
#pragma once
#include "pc/machine.h"
#include "pc/pc.h"

namespace bench {

inline pc::Config headless() {
    pc::Config c;
    c.headless = true;
    return c;
}

struct PlanarMachine {
    pc::Machine m;
    explicit PlanarMachine(const pc::Config& c = headless()) : m(c) {
        pc::bind(&m);
        pc::REGS r{};
        r.h.al = 0x0D;
        pc::int86(0x10, &r, &r);
    }
    ~PlanarMachine() { pc::bind(nullptr); }
};

}  // namespace bench
