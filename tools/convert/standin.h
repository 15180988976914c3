// The PC the conversions run on: headless, in the program's planar mode,
// with host folders mapped as DOS drives, so that the program's own picture
// reader and writer reach the files exactly as they do in the program.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "shell/alerts.h"

namespace convert {

class StandIn {
public:
    // drives: letter -> host folder.
    explicit StandIn(const std::map<char, std::string>& drives);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // Whether DOS takes the last name of `dosPath` (the file need not exist).
    bool name_accepted(const std::string& dosPath);
    // Whether the file opens for reading, as the picture reader opens it.
    bool opens(const std::string& dosPath);

    // The alerts the program raised since the last call, by number, in
    // order: with no screen to show them on, the event log tells them.
    std::vector<uint16_t> take_alerts();

    pc::Machine machine;

private:
    size_t logSeen_ = 0;
};

// The program's text of error alert `number`.
const char* error_text(int number);


}  // namespace convert
