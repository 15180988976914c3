// The digitizer card driven through its ports: detection, the timing
// registers, the serial control word, synchronisation on the video
// signal's field and line pulses timed with timer channel 2, the
// acquisition, and the read-out of the card's memory into display planes.
#pragma once
#include <cstdint>

#include "pc/types.h"

// The card's state, one for the program.
extern uint16_t card_port;          // base port P
extern uint16_t card_control_word;  // shifted into the card before each synchronisation
extern uint8_t card_control;        // the control byte last written to P+8
extern uint8_t card_variant;        // status bit 7 of the card found
extern const uint8_t kCardWideTiming[14];    // 640-wide sampling
extern const uint8_t kCardNarrowTiming[14];  // 320-wide sampling

// Start values of the state above.
void card_state_init();

// The base port of the card (0x200, 0x210, 0x300 or 0x310), or 0.
uint16_t card_detect();
// 1 when the picture was taken, 0 when the card did not answer in time, 2
// when input is not 0..3. b, c, d: 0..15; wide: sample 640 wide, else 320.
uint16_t card_grab(uint16_t input, uint16_t field, uint16_t b, uint16_t c, uint16_t d, uint16_t wide);
// The grabbed picture into depth (1..3) planes from destination.
void card_read_planes(pc::FarPtr destination, uint16_t depth);

// The steps the operations above are made of.
void card_load_timing(const uint8_t table[14]);
int16_t card_field_sync(uint8_t variant);  // field parity (0 or 4) at the next field pulse, -1
int16_t card_grab_sync(uint8_t variant, uint16_t field);  // 0 acquired, -1
int16_t card_acquire();                    // 0, -1
int16_t card_pulse_check();                // field parity, -1 without pulses
void card_start_readout(uint16_t wide);
void card_read_group(uint8_t buffer[4]);
void card_line_end();
void card_end_readout();
