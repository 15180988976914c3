// A program that ends at once, linked with the same libraries as the
// programs: the start-up the host's loader costs before any of our code runs.
#include "host/launcher.h"

int main(int argc, char**) {
    // Never true; it keeps the launcher, and with it every library, linked in.
    if (argc < 0) return host::launch(0, nullptr);
    return 0;
}
