// The paint editor's buffers in ordinary memory that other screens share.
#pragma once
#include <cstdint>

// The movie's background: three planes of 8000 bytes, plane after plane.
// Null until the editor's resources are set up.
extern uint8_t* backgroundBuffer;
