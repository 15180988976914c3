// The stage start-up has reached, and the one way out of the program.
#pragma once
#include <cstdint>

// The start-up stage reached; exit_program undoes the stages up to it.
extern int16_t exit_level;

// Drive and directory current at start: "C:\" then the directory.
extern char start_path[67];

// Undoes the completed stages, returns to text mode, prints the exit
// message and ends with return code 0.
[[noreturn]] void exit_program(int16_t level);

// Gives back what the stages up to `level` took, in the exit chain's order,
// and expanded memory, without leaving the program: for whatever stands the
// program up and takes it down again in one process (tests, tools).
void exit_release(int16_t level);

// Start-up state back to power-on values (for tests that run it again).
void exit_state_init();
