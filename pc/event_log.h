// The machine's event log: one line per event, in order. Tests and outside
// checks read it, so its words stay as they are once they exist:
//   mode 0d | beep 220 250 | console "GoodBye !!\n" | open C:\X.XSH read ok | exit 0
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace pc {

class EventLog {
public:
    ~EventLog();
    bool open(const std::string& path);  // also keep writing to this file
    void add(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const;
    void clear() { lines_.clear(); }  // forget what was logged (long runs that keep one machine)

    static std::string quote(const std::string& text);

    // Sees every line of every machine's log as it is added: the test
    // binary fails a test on the lines that mean a fault.
    using Watcher = void (*)(const std::string& line);
    static void set_watcher(Watcher w) { watcher_ = w; }  // "..." with \n, \r, \t, \", \\ and \xNN

private:
    std::vector<std::string> lines_;
    FILE* file_ = nullptr;
    static inline Watcher watcher_ = nullptr;
};

}  // namespace pc
