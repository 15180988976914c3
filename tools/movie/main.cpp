// stopmo-movie: a movie out to the world (GIF, MP4, WebM, animated PNG or
// PNG pictures), pictures or a video in as a movie, and a movie folder
// checked for damage, all on the program's own loader and saver.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/movie/check.h"
#include "tools/movie/cli.h"
#include "tools/movie/export.h"
#include "tools/movie/import.h"
#include "version.h"

namespace {

const char* kHelp =
    "Usage: stopmo-movie COMMAND ...\n"
    "\n"
    "  export MOVIE.SXM OUT   the movie as a GIF, an MP4 or WebM video, an\n"
    "                         animated PNG or one PNG per exposure\n"
    "  import IN OUT.SXM      a video or a folder of pictures as a movie\n"
    "  check MOVIE.SXM        whether the program loads the movie whole\n"
    "\n"
    "'stopmo-movie COMMAND --help' tells more about each; --version shows\n"
    "the version.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kHelp, stderr);
        return movietool::kBadArguments;
    }
    std::string command = argv[1];
    if (command == "--help" || command == "help") {
        std::fputs(kHelp, stdout);
        return movietool::kDone;
    }
    // --version after a command as well, as each command also takes --help.
    bool version = command == "--version";
    if (command == "export" || command == "import" || command == "check")
        for (int i = 2; i < argc; ++i) version = version || std::strcmp(argv[i], "--version") == 0;
    if (version) {
        std::printf("stopmo-movie %s\n", STOPMO_VERSION);
        return movietool::kDone;
    }
    // A check only reads; the other two clear up after themselves.
    if (command == "export" || command == "import") movietool::catch_interrupts();
    auto interrupted = [](int signal) {
        std::fprintf(stderr, "stopmo-movie: interrupted; nothing was written\n");
        movietool::end_by(signal);
    };
    try {
        int rc = -1;
        if (command == "export") rc = movietool::export_main(argc - 2, argv + 2);
        if (command == "import") rc = movietool::import_main(argc - 2, argv + 2);
        if (command == "check") rc = movietool::check_main(argc - 2, argv + 2);
        // A signal that made a write fail on the way ends the tool as well,
        // now that what was written is gone.
        if (rc == movietool::kFailed && movietool::interrupting_signal()) interrupted(movietool::interrupting_signal());
        if (rc >= 0) return rc;
    } catch (const movietool::Interrupted& i) {
        interrupted(i.signal);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stopmo-movie: %s\n", e.what());
        return movietool::kFailed;
    }
    std::fprintf(stderr, "stopmo-movie: unknown command %s\n%s", command.c_str(), kHelp);
    return movietool::kBadArguments;
}
