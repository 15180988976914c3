// Input: the start-up and shutdown of the mouse, and the poll that turns
// mouse and keyboard into messages.
#pragma once

// 1 when a mouse driver is present, else 0.
int input_init();
// One poll of the mouse and the keyboard: at most one message, left in the
// mailbox of the window concerned. Called by msg_get only.
void input_poll();
// Resets the mouse driver at exit, when one was found.
void input_shutdown();
