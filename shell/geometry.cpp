#include "shell/geometry.h"

// Start-up sets them again; the initial values let code that runs before
// start-up (and tests) see the same shape.
uint16_t screenWidth = 320;
uint16_t screenHeight = 200;
uint8_t numPlanes = 3;
uint16_t numColors = 8;
uint8_t layoutOffset = 35;

void geometry_init() {
    screenWidth = 320;
    screenHeight = 200;
    numPlanes = 3;
    numColors = uint16_t(1u << numPlanes);
    layoutOffset = 35;
}
