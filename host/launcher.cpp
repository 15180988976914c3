// Placeholder launcher: being written.
#include "host/launcher.h"

#include "pc/machine.h"
#include "shell/program.h"

namespace host {

int launch(int, char**) {
    pc::Config cfg;
    cfg.headless = true;
    pc::Machine m(cfg);
    pc::bind(&m);
    try {
        program_main();
    } catch (const pc::Halt& h) {
        return h.code;
    }
}

}  // namespace host
