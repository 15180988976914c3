/*
 * Turns script text into a flat list of single steps, then plays that list into the running PC.
 * parse_script strips comments and blank lines and gives each remaining line to a LineParser,
 * which appends one or more steps. ScriptPlayer is called at the program's input polls and feeds
 * the mouse and keyboard from the list, holding back between steps by counting polls or screen
 * retraces. When the list runs out it ends the run by throwing Stop.
 */
#include "host/script.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/launcher.h"
#include "host/shot.h"
#include "pc/machine.h"

namespace host {

namespace {

constexpr int kScreenW = 320, kScreenH = 200;
constexpr int kDefaultDragSteps = 8;
// Must fit in an int, since Step keeps its count in one.
constexpr uint64_t kMaxCount = 1000000000;

// The carriage return counts as a blank, so files with CRLF line ends read the same.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool parse_count(const std::string& t, uint64_t max, uint64_t* v) {
    // Ten digits fit easily in 64 bits, so a single test against max after the loop is enough.
    if (t.empty() || t.size() > 10) return false;
    uint64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + uint64_t(c - '0');
    }
    if (n > max) return false;
    *v = n;
    return true;
}

// Builds the steps of one line; on failure leaves a message in *why.
class LineParser {
public:
    LineParser(int line, std::vector<Step>* out, std::string* why)
        : line_(line), out_(out), why_(why) {}

    // text must be trimmed and not empty. Steps are appended as they are built, so a line that
    // fails halfway can leave some in the list; parse_script then drops the whole script.
    bool parse(const std::string& text) {
        std::istringstream in(text);
        std::string word;
        in >> word;
        std::vector<std::string> args;
        for (std::string a; in >> a;) args.push_back(a);

        if (word == "move") return args.size() == 2 ? point(args[0], args[1]) : usage("move X Y");
        if (word == "press" || word == "release") {
            int button;
            if (args.size() > 1 || !button_of(args, 0, &button))
                return usage(word + " [left|right]");
            add(word == "press" ? Step::Press : Step::Release, button);
            return true;
        }
        if (word == "click") {
            int button;
            if (args.size() < 2 || args.size() > 3 || !button_of(args, 2, &button))
                return usage("click X Y [left|right]");
            if (!point(args[0], args[1])) return false;
            add(Step::Press, button);
            add(Step::Release, button);
            return true;
        }
        if (word == "drag") return drag(args);
        if (word == "key") {
            if (args.size() != 1) return usage("key NAME");
            return key(args[0]);
        }
        if (word == "type") {
            std::string rest = trim(text.substr(text.find("type") + 4));
            if (rest.empty()) return usage("type TEXT");
            for (char c : rest)
                if (!key(std::string(1, c))) return false;
            return true;
        }
        if (word == "wait" || word == "frames") {
            uint64_t n;
            if (args.size() != 1 || !parse_count(args[0], kMaxCount, &n))
                return usage(word + " N");
            add(word == "wait" ? Step::Wait : Step::Frames, int(n));
            return true;
        }
        if (word == "shot") {
            // Cut from the whole line and not from args, so a file name with spaces inside stays
            // in one piece.
            std::string file = trim(text.substr(text.find("shot") + 4));
            if (file.empty()) return usage("shot FILE");
            Step s;
            s.kind = Step::Shot;
            s.file = file;
            s.line = line_;
            out_->push_back(s);
            return true;
        }
        return fail("unknown action '" + word + "'");
    }

private:
    bool fail(const std::string& why) {
        *why_ = why;
        return false;
    }
    bool usage(const std::string& form) { return fail("expected " + form); }

    void add(Step::Kind kind, int a, int b = 0) {
        Step s;
        s.kind = kind;
        s.a = a;
        s.b = b;
        s.line = line_;
        out_->push_back(s);
    }

    bool coords(const std::string& xs, const std::string& ys, int* x, int* y) {
        uint64_t vx, vy;
        if (!parse_count(xs, kScreenW - 1, &vx) || !parse_count(ys, kScreenH - 1, &vy))
            return fail("position " + xs + " " + ys + " is not on the 320 x 200 screen");
        *x = int(vx);
        *y = int(vy);
        return true;
    }

    bool point(const std::string& xs, const std::string& ys) {
        int x, y;
        if (!coords(xs, ys, &x, &y)) return false;
        add(Step::Move, x, y);
        return true;
    }

    // The optional button at args[i]; left when absent.
    static bool button_of(const std::vector<std::string>& args, size_t i, int* button) {
        *button = 0;
        if (args.size() <= i || args[i] == "left") return true;
        if (args[i] == "right") {
            *button = 1;
            return true;
        }
        return false;
    }

    // Presses the left button at the start, moves in even parts and releases at the end. "drag 10
    // 20 50 20" gives a move to 10 20, a press, eight moves to x 15, 20 and so on up to 50, and a
    // release: 11 steps.
    bool drag(const std::vector<std::string>& args) {
        uint64_t steps = kDefaultDragSteps;
        if (args.size() < 4 || args.size() > 5 ||
            (args.size() == 5 && (!parse_count(args[4], 10000, &steps) || steps == 0)))
            return usage("drag X1 Y1 X2 Y2 [STEPS]");
        int x1, y1, x2, y2;
        if (!coords(args[0], args[1], &x1, &y1) || !coords(args[2], args[3], &x2, &y2)) return false;
        add(Step::Move, x1, y1);
        add(Step::Press, 0);
        // Multiplying before dividing makes the last move land exactly on x2, y2. With at most
        // 10000 steps the product stays within 3190000, well inside an int.
        for (int i = 1; i <= int(steps); ++i)
            add(Step::Move, x1 + (x2 - x1) * i / int(steps), y1 + (y2 - y1) * i / int(steps));
        add(Step::Release, 0);
        return true;
    }

    bool key(const std::string& name) {
        uint8_t ch, scan;
        if (!pc::Keyboard::codes_for(name.c_str(), &ch, &scan)) return fail("unknown key '" + name + "'");
        add(Step::Key, ch, scan);
        return true;
    }

    int line_;
    std::vector<Step>* out_;
    std::string* why_;
};

}  // namespace

// *out is replaced only when every line parses. Blank and comment lines still advance n, so
// messages match the line numbers of the text.
bool parse_script(const std::string& text, Script* out, std::string* error) {
    Script script;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // The comment is cut before the action is read, so '#' cannot be part of a typed text or a
        // file name.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::string why;
        if (!LineParser(n, &script.steps, &why).parse(line)) {
            *error = "line " + std::to_string(n) + ": " + why;
            return false;
        }
    }
    *out = std::move(script);
    return true;
}

bool load_script(const std::string& path, Script* out, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        *error = "cannot read script " + path;
        return false;
    }
    std::ostringstream text;
    text << f.rdbuf();
    if (!parse_script(text.str(), out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

// An input step applied at poll 10 sets two settling polls: 11 and 12 only count down, and the
// next step is read at 13. If that is "wait 3", polls 14 to 16 pass and the step after it is due
// at 17.
void ScriptPlayer::on_poll(pc::Machine& m) {
    if (polls_left_ > 0) {
        --polls_left_;
        return;
    }
    if (m.retraces() < frames_until_) return;
    while (next_ < script_.steps.size()) {
        // next_ moves on before the step acts, so a step that returns from the loop is not
        // repeated at the next poll.
        const Step& s = script_.steps[next_++];
        switch (s.kind) {
            case Step::Wait:
                polls_left_ = uint64_t(s.a);
                if (polls_left_ > 0) return;
                break;
            case Step::Frames:
                frames_until_ = m.retraces() + uint64_t(s.a);
                if (s.a > 0) return;
                break;
            case Step::Shot:
                // A shot changes nothing the program sees, so the next step follows at once.
                if (!write_shot(m, s.file))
                    fprintf(stderr, "script line %d: cannot write %s\n", s.line, s.file.c_str());
                break;
            default:
                apply(m, s);
                polls_left_ = kSettlePolls;
                return;
        }
    }
    // An empty script gets here at its first poll, and a closing shot in the same poll that writes
    // it, because a shot needs no settling.
    throw Stop{kStatusScriptEnded, "script"};
}

// on_poll handles Wait, Frames and Shot itself, so they do not reach this switch. The casts for
// Key lose nothing, because the parser stored 8-bit codes.
void ScriptPlayer::apply(pc::Machine& m, const Step& s) {
    switch (s.kind) {
        case Step::Move: m.mouse.host_move(2 * s.a, s.b); break;  // the driver's x runs 0..639
        case Step::Press: m.mouse.host_button(s.a, true); break;
        case Step::Release: m.mouse.host_button(s.a, false); break;
        case Step::Key: m.keyboard.push(uint8_t(s.a), uint8_t(s.b)); break;
        default: break;
    }
}

}  // namespace host
