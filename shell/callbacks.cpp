#include "shell/startup.h"

int on_ctrl_break() {
    return 1;  // carry on: the key is ignored
}

pc::HardErrAction on_critical_error(uint16_t, uint16_t) {
    // The failing call returns to the program as failed ("file not
    // found"); the caller reports it its own way and DOS never prompts.
    return pc::HardErrAction::Fail;
}
