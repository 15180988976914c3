// Until the alert box and the question box are drawn, they only report
// themselves in the event log ("alert <n>", "question"), and the question
// takes its answers from this queue, oldest first; an empty queue answers
// yes. Tests queue the answers they want the user to give.
#pragma once
#include <cstdint>

void ask_yes_no_queue_answer(uint16_t answer);  // 1 yes, 0 no
void ask_yes_no_clear_answers();
