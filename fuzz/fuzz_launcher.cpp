// The launcher's two parsers: the input's first line is a command line
// (words split at blanks, as a shell would hand them over), the rest a
// script's text.
#include <string>
#include <vector>

#include "host/options.h"
#include "host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Options may name host files to read (a script, a camera); device files
    // would never end.
    if (text.find("/dev") != std::string::npos || text.find("/proc") != std::string::npos) return 0;
    size_t eol = text.find('\n');
    std::string line = text.substr(0, eol);
    std::string script = eol == std::string::npos ? std::string() : text.substr(eol + 1);

    std::vector<std::string> words{"stopmo"};
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    host::Settings settings;
    std::string error;
    host::parse_options(int(words.size()), argv.data(), &settings, &error);

    host::Script parsed;
    if (!host::parse_script(script, &parsed, &error) && error.empty()) __builtin_trap();
    return 0;
}
