/*
 * Finds which drive letters answer, then steps through them for the requester. detect_drives fills
 * the shared table and remembers the state it was given, which next_drive updates and drive_text
 * reads. drives_forget must come before that state is destroyed, or the kept pointer would dangle.
 */
#include "files/drives.h"

#include <cstring>

#include "files/requester_state.h"
#include "pc/pc.h"

uint8_t drivePresent[kDriveLetters];

namespace {

constexpr uint16_t kEquipmentFloppies = 0x0001;

// The state whose current drive the table goes with.
RequesterState* detected = nullptr;

}  // namespace

void detect_drives(RequesterState* state) {
    detected = state;
    std::memset(drivePresent, 0, sizeof drivePresent);
    unsigned ndrives = 0;
    state->currentDrive = uint8_t(pc::dos_getdrive() - 1);
    // Selecting the drive that is already current changes nothing but yields the drive count.
    pc::dos_setdrive(state->currentDrive + 1u, &ndrives);
    state->driveCount = uint8_t(ndrives);

    pc::REGS r{};
    pc::int86(0x11, &r, &r);
    // Bits 6-7 hold the floppy count less one: 0x0041 gives 1 + 1 = 2.
    int floppies = (r.x.ax & kEquipmentFloppies) ? ((r.x.ax >> 6) & 3) + 1 : 0;
    for (int i = 0; i < floppies; ++i) {
        pc::REGS in{}, out{};
        in.h.ah = 0x08;
        in.h.dl = uint8_t(i);
        pc::int86(0x13, &in, &out);
        drivePresent[i] = out.h.ah == 0;
    }
    // The floppy drives the equipment word does not count are absent;
    // the others are known by DOS taking them as the current drive.
    for (int i = floppies; i < 2; ++i) drivePresent[i] = 0;
    // Probing starts at C, or past the floppies when there are three or four.
    for (int i = floppies >= 3 ? floppies : 2; i < state->driveCount && i < kDriveLetters; ++i) {
        pc::dos_setdrive(unsigned(i + 1), &ndrives);
        drivePresent[i] = pc::dos_getdrive() == unsigned(i + 1);
    }
    // The probing moved DOS's current drive, so it is put back.
    pc::dos_setdrive(state->currentDrive + 1u, &ndrives);
}

void drives_forget(const RequesterState* state) {
    if (detected == state) detected = nullptr;
}

uint8_t next_drive(uint8_t from) {
    int found = -1;
    for (int i = from + 1; i < kDriveLetters && found < 0; ++i)
        if (drivePresent[i]) found = i;
    // Wraps round to A; a lone present drive finds itself again.
    for (int i = 0; i < kDriveLetters && found < 0; ++i)
        if (drivePresent[i]) found = i;
    uint8_t drive = found < 0 ? from : uint8_t(found);
    if (detected) detected->currentDrive = drive;
    return drive;
}

const char* drive_text() {
    static char text[3];
    if (detected && detected->driveCount != 0) {
        text[0] = char('A' + detected->currentDrive);
        text[1] = ':';
        text[2] = '\0';
    } else {
        std::memcpy(text, "?:", 3);
    }
    return text;
}
