// Scripts: input fed to the program one action at a time, for tests and
// demonstrations. A script is parsed whole before the program starts, with
// click, drag and type spelled out into their single steps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc {
class Machine;
}

namespace host {

struct Step {
    enum Kind { Move, Press, Release, Key, Wait, Frames, Shot };
    Kind kind = Move;
    int a = 0, b = 0;     // Move: screen x, y; Press/Release: button; Key: char, scan; Wait/Frames: count
    std::string file;     // Shot
    int line = 0;         // where it came from, for messages
};

struct Script {
    std::vector<Step> steps;
};

// Parses a script's text. On a malformed line returns false with
// "line N: what is wrong" in *error.
bool parse_script(const std::string& text, Script* out, std::string* error);
// Reads and parses a script file; errors name the file.
bool load_script(const std::string& path, Script* out, std::string* error);

// Plays a script at the program's input polls. After every input step the
// program gets kSettlePolls more polls to act on it before the next step.
class ScriptPlayer {
public:
    static constexpr int kSettlePolls = 2;

    explicit ScriptPlayer(const Script& script) : script_(script) {}
    // Applies what is due at this poll. Throws Stop (script ended) at the
    // first poll after the last step has settled.
    void on_poll(pc::Machine& m);

private:
    void apply(pc::Machine& m, const Step& s);

    Script script_;
    size_t next_ = 0;
    uint64_t polls_left_ = 0;
    uint64_t frames_until_ = 0;  // retrace count to reach before going on
};

}  // namespace host
