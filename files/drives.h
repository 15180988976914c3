// The drives the requester offers: found through the BIOS for the floppy
// drives and through DOS for the others, each time the requester opens.
#pragma once
#include <cstdint>

struct RequesterState;

constexpr int kDriveLetters = 26;

// One flag per drive letter, set when the drive is there.
extern uint8_t drivePresent[kDriveLetters];

// Fills the drive table and the state's current drive and drive count.
void detect_drives(RequesterState* state);
// The next present drive after `from` (0 = A), round to the first present
// one from A; it becomes the current drive of the state last detected.
uint8_t next_drive(uint8_t from);
// "C:" for the current drive of the state last detected, or "?:" when DOS
// reported no drives.
const char* drive_text();
// A state about to be freed is no longer the one the table goes with.
void drives_forget(const RequesterState* state);
