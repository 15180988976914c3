// The player's controls and panel, shared by the player's own files.
#pragma once
#include <cstdint>

struct Gadget;

// Control ids: the panel's gadget ids, and the action each one starts. The
// main screen's transport buttons use the same ids.
enum : uint16_t {
    kPlayLooped = 0,
    kStepForward = 1,
    kFastForward = 2,
    kPlayOnceMain = 3,  // the main screen's play-once button: as kPlayOnce
    kStop = 4,
    kStepBack = 5,
    kRewind = 6,
    kFaster = 7,
    kPlayerSlider = 8,
    kSlower = 9,
    kFaceToggle = 10,
    kPlayerExit = 11,
    kPlayOnce = 17,
    kIdle = 99,
};

// Panel faces.
constexpr uint16_t kTransportFace = 0;
constexpr uint16_t kSpeedFace = 1;

// The panel's gadget with this id (in either face's list), or null.
Gadget* player_gadget(uint16_t id);
