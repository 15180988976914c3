// The PC the conversions run on: headless, in the program's planar mode,
// with host folders mapped as DOS drives, so that the program's own picture
// reader and writer reach the files exactly as they do in the program.
#pragma once
#include <map>
#include <string>

#include "pc/machine.h"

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

    // The picture code reports its failures by the numbered alert; these
    // tell which one it showed since the last mark, or -1.
    void mark_alerts();
    int last_alert() const;

    pc::Machine machine;

private:
    size_t mark_ = 0;
};

// The program's text of error alert `number`, for the alerts the picture
// code and its callers show.
const char* error_text(int number);

constexpr int kAlertSaving = 7;
constexpr int kAlertNoPicture = 9;
constexpr int kAlertBadIff = 10;
constexpr int kAlertWrongSize = 11;
constexpr int kAlertWrongColours = 12;

}  // namespace convert
