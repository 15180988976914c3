// Both programs' main: the launcher sets up a PC and runs the program on it.
#include "host/launcher.h"

int main(int argc, char** argv) { return host::launch(argc, argv); }
