#include "host/headless.h"

#include "host/launcher.h"

namespace host {

Headless::Headless(ScriptPlayer* player, double timeout_s)
    : player_(player),
      deadline_(std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(timeout_s))) {}

void Headless::check_deadline() const {
    // The only real time a headless run looks at: it never changes what the
    // program sees, it only ends a run that has gone on too long.
    if (std::chrono::steady_clock::now() >= deadline_) throw Stop{kStatusTimeout, "timeout"};
}

void Headless::on_poll(pc::Machine& m) {
    check_deadline();
    if (player_) player_->on_poll(m);
}

}  // namespace host
