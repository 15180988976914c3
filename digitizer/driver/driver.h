// The digitizer reached through the driver file "K_CARD.DRV": read into
// memory at start, far-called with a command and settings in a parameter
// block inside its own image, delivering its picture as bit planes in a
// buffer of ours that is turned into display planes here.
#pragma once
#include <cstdint>

#include "pc/types.h"

// Where things lie in the image (bytes from its start, words little-endian).
namespace driver_block {
constexpr uint16_t kBuffer = 42;      // far pointer to the grab buffer
constexpr uint16_t kPlaneParas = 46;  // paragraphs of one buffer plane
constexpr uint16_t kMode = 48;
constexpr uint16_t kCommand = 50;     // 0 and 1 set the mode up, 2 grabs
constexpr uint16_t kDepth = 52;
constexpr uint16_t kSettingA = 54;    // the capture level
constexpr uint16_t kSettingB = 56;
constexpr uint16_t kSettingD = 58;
constexpr uint16_t kSettingC = 60;
constexpr uint16_t kFlags = 62;
constexpr uint16_t kEnd = 64;

constexpr uint16_t kFlagField = 0x0001;
constexpr uint16_t kFlagTaken = 0x0002;   // set by the driver: the grab gave a picture
constexpr uint16_t kFlagLoaded = 0x8000;

// Mode m's record: its words at kModeTable + kModeSize * m + these.
constexpr uint16_t kModeTable = 80;
constexpr uint16_t kModeSize = 96;
constexpr uint16_t kModeEndMark = 0;      // -1: the table ends before this mode
constexpr uint16_t kModeWidth = 66;
constexpr uint16_t kModeHeight = 68;
constexpr uint16_t kModePlanes = 70;
constexpr uint16_t kModeMaxD = 72;
constexpr uint16_t kModeMaxC = 74;
constexpr uint16_t kModeMaxA = 76;
constexpr uint16_t kModeMaxB = 78;
constexpr uint16_t kModeUsed = 80;        // bytes of a record the program reads
}  // namespace driver_block

// The mode the capture screen uses.
constexpr uint16_t kDriverMode = 1;

// The loaded image (null when the file could not be loaded), its length,
// and the grab buffer: raw block and the start the driver is given.
extern pc::FarPtr driverImage;
extern uint32_t driverLength;
extern pc::FarPtr driverBufferRaw;
extern pc::FarPtr driverBuffer;
extern uint32_t driverBufferBytes;  // what the buffer holds from driverBuffer on
// The picture's geometry as the last good grab left it.
extern uint16_t driverWidth, driverHeight, driverDepth;

// Nothing loaded, no buffer.
void driver_state_init();

// 1 loaded, 0 not.
int load_driver();
// 0 ready, 1 mode not available.
int driver_setup(uint16_t mode);
// 1 allocated, 0 no memory.
int driver_alloc_buffer();
// 0, or 2..6 for a value above the mode's maximum; -1 leaves a setting as it is.
int driver_settings(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t field);
// 0 success, 23 failure.
int driver_grab();
// The last grab into the page whose first plane pointer is destination.
int driver_read_planes(pc::FarPtr destination);
void driver_free_buffer();
