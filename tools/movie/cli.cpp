/*
 * Prints messages, checks numbers, reacts to signals and keeps unfinished folders for the
 * subcommands. A signal only sets a flag; working code polls it through stop_if_interrupted, which
 * Progress::step also calls, and the exception thrown there lets destructors such as
 * PendingFolder's remove what was begun. Progress and messages share standard error, so
 * progress_open records an unfinished line for failed and warn to end first.
 */
#include "tools/movie/cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace movietool {

namespace {
constexpr const char* kName = "stopmo-movie";
// Set by the signal handler and read by normal code, which is what volatile sig_atomic_t is for. 0
// means that no signal has come.
volatile std::sig_atomic_t caught = 0;
// Whether a progress line is on the terminal without its line end yet.
bool progress_open = false;

// Ends the progress line, so that a message does not run on from it.
void close_progress_line() {
    if (progress_open) std::fputs("\n", stderr);
    progress_open = false;
}

void on_signal(int signal) { caught = signal; }
}  // namespace

void catch_interrupts() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old = {};
        // Under nohup, for example, SIGHUP is ignored, and a handler would let the hang-up stop
        // the tool after all.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action = {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        // The handler stays: a second signal while the temporaries are
        // being made or removed must not end the tool with them still there.
        // Reads and writes carry on as if no signal had come.
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

void stop_if_interrupted() {
    if (caught) throw Interrupted{caught};
}

int interrupting_signal() { return caught; }

// Restores the default action before raising the signal, so the parent sees a death by signal.
// _Exit is reached only if raise returns, and gives 130 for SIGINT (2). Neither way runs
// destructors, so temporaries have to be gone before this call.
void end_by(int signal) {
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

int usage(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "%s %s: %s\nTry '%s %s --help'.\n", kName, command.c_str(), message.c_str(), kName,
                 command.c_str());
    return kBadArguments;
}

int failed(const std::filesystem::path& file, const std::string& message) {
    close_progress_line();
    std::fprintf(stderr, "%s: %s: %s\n", kName, file.string().c_str(), message.c_str());
    return kFailed;
}

void warn(const std::string& message) {
    close_progress_line();
    std::fprintf(stderr, "%s: %s\n", kName, message.c_str());
}

bool number_arg(const char* text, double least, double most, double* out) {
    // For an empty text strtod leaves end at the terminator, so the test of *end below would let
    // it through as 0.
    if (!text || !*text) return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // "12x" stops at the x and is refused. NaN is neither below least nor above most, so it needs
    // isfinite.
    if (*end != '\0' || !std::isfinite(v) || v < least || v > most) return false;
    *out = v;
    return true;
}

Progress::Progress(const char* what, int total) : what_(what), total_(total), shown_(::isatty(2) == 1) {}

void Progress::expect(int total) { total_ = total; }

Progress::~Progress() { close_progress_line(); }

void Progress::step(int done) {
    // Comes before the early return, so that work can be interrupted even when no line is drawn.
    stop_if_interrupted();
    if (!shown_ || done == last_) return;
    last_ = done;
    progress_open = true;
    if (total_ > 0)
        std::fprintf(stderr, "\r%s: %d of %d", what_, done, total_);
    else
        std::fprintf(stderr, "\r%s: %d", what_, done);
    std::fflush(stderr);
}

std::string lower_extension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

PendingFolder::~PendingFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

bool PendingFolder::become(const std::filesystem::path& target, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> missing;  // deepest first
    // For /a/b/c/d with only /a there, this collects /a/b/c, then /a/b; the loop below makes them
    // in reverse. The root is its own parent and ends the walk.
    for (fs::path p = target.parent_path(); !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    std::vector<fs::path> made;
    auto undo = [&](const std::string& what) {
        // Innermost first, since fs::remove takes only empty folders. The message is built from ec
        // before this overwrites it.
        for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);
        *error = what;
        return false;
    };
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!fs::create_directory(*it, ec) && ec) return undo("cannot make the folder " + it->string() + ": " + ec.message());
        made.push_back(*it);
    }
    // A pending folder is the user's alone; the new one is made as any other.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // mkdtemp gave the folder mode 0700; with a umask of 022 it becomes 0755. Doing this before
    // the rename means target never appears with the private mode.
    fs::permissions(path_, fs::perms(0777 & ~mask), ec);
    if (!ec) fs::rename(path_, target, ec);
    if (ec) return undo("cannot make the folder " + target.string() + ": " + ec.message());
    path_.clear();
    return true;
}

std::filesystem::path deepest_existing(const std::filesystem::path& target) {
    std::error_code ec;
    std::filesystem::path p = target;
    while (!std::filesystem::exists(p, ec) && p != p.parent_path() && !p.empty()) p = p.parent_path();
    return p;
}

bool PendingFolder::create(const std::filesystem::path& beside, const char* prefix, std::string* error) {
    std::string pattern = (beside / (std::string(prefix) + ".XXXXXX")).string();
    // mkdtemp puts the real name into pattern itself. path_ is set only on success, so after a
    // failure the destructor has nothing to remove.
    if (!::mkdtemp(pattern.data())) {
        *error = "cannot write into " + beside.string() + ": " + std::strerror(errno);
        return false;
    }
    path_ = pattern;
    return true;
}

}  // namespace movietool
