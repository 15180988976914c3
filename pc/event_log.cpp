/*
 * Keeps event lines in memory and, while a file is open, writes each new one there too; quote
 * escapes text so it fits on one line.
 */
#include "pc/event_log.h"

#include <algorithm>

namespace pc {

EventLog::~EventLog() {
    if (file_) fclose(file_);
}

bool EventLog::open(const std::string& path) {
    if (file_) fclose(file_);
    // Truncates the file, and lines added earlier are not written to it; on failure logging goes
    // on in memory.
    file_ = fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void EventLog::add(const std::string& line) {
    if (watcher_) watcher_(line);
    lines_.push_back(line);
    if (file_) {
        fputs(line.c_str(), file_);
        fputc('\n', file_);
        // Flushed per line, so a crash loses no line already added.
        fflush(file_);
    }
}

bool EventLog::contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

std::string EventLog::quote(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so byte 0xE9 indexes hex with 14 and 9, giving \xe9, never a negative index.
    for (unsigned char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 32 || c >= 127) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace pc
