#include "tools/movie/cli.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace movietool {

namespace {
constexpr const char* kName = "stopmo-movie";
}

int usage(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "%s %s: %s\nTry '%s %s --help'.\n", kName, command.c_str(), message.c_str(), kName,
                 command.c_str());
    return kBadArguments;
}

int failed(const std::filesystem::path& file, const std::string& message) {
    std::fprintf(stderr, "%s: %s: %s\n", kName, file.string().c_str(), message.c_str());
    return kFailed;
}

void warn(const std::string& message) { std::fprintf(stderr, "%s: %s\n", kName, message.c_str()); }

bool number_arg(const char* text, double least, double most, double* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (*end != '\0' || !std::isfinite(v) || v < least || v > most) return false;
    *out = v;
    return true;
}

Progress::Progress(const char* what, int total) : what_(what), total_(total), shown_(::isatty(2) == 1) {}

void Progress::expect(int total) { total_ = total; }

Progress::~Progress() {
    if (drawn_) std::fputs("\n", stderr);
}

void Progress::step(int done) {
    if (!shown_ || done == last_) return;
    last_ = done;
    drawn_ = true;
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

}  // namespace movietool
