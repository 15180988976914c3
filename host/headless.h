// The headless front-end: no window and no sound. Input comes only from the
// script; a run that outlasts its time limit is stopped.
#pragma once
#include <chrono>

#include "host/script.h"
#include "pc/frontend.h"

namespace host {

class Headless : public pc::Frontend {
public:
    // player may be null (no script). The limit is real time from now.
    Headless(ScriptPlayer* player, double timeout_s);

    void on_window(pc::Machine&) override { check_deadline(); }
    void on_poll(pc::Machine& m) override;

private:
    void check_deadline() const;

    ScriptPlayer* player_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace host
