// The program's entry: takes no arguments and never returns; it ends
// through the exit routine, which powers the machine off.
#pragma once

[[noreturn]] void program_main();
