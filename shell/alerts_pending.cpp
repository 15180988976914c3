// The alert and the question as they stand until their boxes are drawn:
// each leaves a line in the event log, and the question answers from a
// queue (shell/alerts_pending.h).
#include <cstdio>
#include <deque>

#include "pc/pc.h"
#include "shell/alerts.h"
#include "shell/alerts_pending.h"

namespace {
std::deque<uint16_t> answers;
}

void ask_yes_no_queue_answer(uint16_t answer) { answers.push_back(answer ? 1 : 0); }
void ask_yes_no_clear_answers() { answers.clear(); }

uint16_t show_error_alert(uint16_t number) {
    if (number >= 17) return 0;
    char line[16];
    std::snprintf(line, sizeof line, "alert %u", unsigned(number));
    pc::log_event(line);
    return 1;
}

uint16_t ask_yes_no(Window*, int16_t, int16_t) {
    pc::log_event("question");
    if (answers.empty()) return 1;
    uint16_t a = answers.front();
    answers.pop_front();
    return a;
}
