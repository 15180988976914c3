#include "digitizer/backend.h"

const char* digitizer_backend_name() { return "driver"; }
