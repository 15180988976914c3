#include "paint/editor_buffers.h"

uint8_t* backgroundBuffer = nullptr;
