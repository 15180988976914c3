/*
 * Hooks the event log so that a line starting with "pointer overdrawn" is a test failure, or is
 * collected while an ExpectFaultLines lives.
 */
#include "support/fault_lines.h"

#include <gtest/gtest.h>

#include "pc/event_log.h"

namespace testsupport {

namespace {

int expecting = 0;
std::vector<std::string> met;

bool is_fault(const std::string& line) { return line.rfind("pointer overdrawn", 0) == 0; }

void watch(const std::string& line) {
    if (!is_fault(line)) return;
    if (expecting)
        met.push_back(line);
    else
        ADD_FAILURE() << "event log: " << line;
}

// On for the whole binary, from before the first test.
const bool installed = [] {
    pc::EventLog::set_watcher(watch);
    return true;
}();

}  // namespace

ExpectFaultLines::ExpectFaultLines() {
    // Only the outermost one clears; a nested one keeps the lines already met.
    if (!expecting++) met.clear();
}
ExpectFaultLines::~ExpectFaultLines() { --expecting; }
// The list is shared, so nested objects return the same lines.
const std::vector<std::string>& ExpectFaultLines::lines() const { return met; }

}  // namespace testsupport
