// Start-up: the adapter check, the title, and the stages of the program.
#pragma once
#include <cstdint>

#include "pc/pc.h"

// Shows "stpxt.pic" in mode 13h; 1 when the whole picture was read.
int show_title();

// The Ctrl-Break callback: the key is ignored.
int on_ctrl_break();

// The critical-error callback: the failing DOS call returns as failed.
pc::HardErrAction on_critical_error(uint16_t ax, uint16_t di);
