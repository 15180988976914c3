// The refusal beep: the PC speaker at 220 Hz for 250 ms, sounded when the
// list refuses an edit.
#pragma once

void refusal_beep();
