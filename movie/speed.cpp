#include "movie/speed.h"

uint16_t speedPosition = 32767;
float speed = 1.0f;
uint16_t mainKnob = 32768;

void speed_init() {
    speedPosition = 32767;
    speed = 1.0f;
    mainKnob = 32768;
}
