// What the subcommands share on the command line: messages on standard
// error, the exit statuses, number arguments and progress lines.
#pragma once
#include <filesystem>
#include <string>

namespace movietool {

constexpr int kDone = 0, kFailed = 1, kBadArguments = 2;

// "stopmo-movie: <message>" and a pointer to --help; returns kBadArguments.
int usage(const std::string& command, const std::string& message);
// "stopmo-movie: <file>: <message>"; returns kFailed.
int failed(const std::filesystem::path& file, const std::string& message);
// A warning that does not stop the work.
void warn(const std::string& message);

// The option's value as a number within [least, most]; false when it is none.
bool number_arg(const char* text, double least, double most, double* out);

// Ctrl-C, a hang-up or a request to end while a command works: the work
// stops at its next step, whatever it had begun to write is removed as on
// any failure, and the tool then ends by that signal. More of them change
// nothing: the tool ends once its temporaries are gone. Signals the tool
// was started to ignore stay ignored.
struct Interrupted {
    int signal;
};
void catch_interrupts();
// Throws Interrupted once a signal has come.
void stop_if_interrupted();
// The signal that came, or 0.
int interrupting_signal();
// Ends the process by the signal, as if it had not been caught.
[[noreturn]] void end_by(int signal);

// A line on standard error that counts work done, redrawn in place; silent
// when standard error is not a terminal.
class Progress {
public:
    // A total of 0: not known (yet).
    Progress(const char* what, int total);
    ~Progress();
    void expect(int total);
    // Also where an interrupted command stops (see stop_if_interrupted).
    void step(int done);

private:
    const char* what_;
    int total_;
    bool shown_;
    int last_ = -1;
};

// A fresh folder beside the output (named PREFIX.XXXXXX) that holds what a
// command writes until all of it is there; removed with what is left in it.
class PendingFolder {
public:
    ~PendingFolder();
    bool create(const std::filesystem::path& beside, const char* prefix, std::string* error);
    const std::filesystem::path& path() const { return path_; }
    // Becomes the folder `target`, which is not there yet (made as any new
    // folder is, not private as pending ones are), after the folders on the
    // way to it that are missing; those go again when the move fails.
    bool become(const std::filesystem::path& target, std::string* error);

private:
    std::filesystem::path path_;
};

// The deepest folder on the way to `target` that is there: target itself
// when it is, the root at worst.
std::filesystem::path deepest_existing(const std::filesystem::path& target);

// The extension of a path in lower case, with its dot.
std::string lower_extension(const std::filesystem::path& p);

}  // namespace movietool
