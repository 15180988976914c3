#include "shell/program.h"

#include "pc/pc.h"

// Start-up is being written; until then the program ends at once.
void program_main() {
    pc::power_off(0);
}
