// Lines of the event log that mean a fault wherever they appear: every test
// of this binary fails on one, unless it shows that fault on purpose inside
// an ExpectFaultLines.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

class ExpectFaultLines {
public:
    ExpectFaultLines();
    ~ExpectFaultLines();
    ExpectFaultLines(const ExpectFaultLines&) = delete;
    ExpectFaultLines& operator=(const ExpectFaultLines&) = delete;
    // The fault lines met meanwhile.
    const std::vector<std::string>& lines() const;
};

}  // namespace testsupport
