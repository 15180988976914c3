// The frame store's pool of expanded memory: one block of pages under a
// single handle, handed out as pairs of 16 KB pages, one pair per frame.
// A frame's pair is shown in physical pages 0 and 1 of the page frame
// whenever the frame is touched.
#pragma once
#include <cstdint>

#include "pc/types.h"

struct FrameRecord;

constexpr int16_t kEmsMaxPages = 400;
constexpr int16_t kEmsNoPool = -1;

extern int16_t emsPageCount;   // pages in the pool (even), or kEmsNoPool
extern uint16_t emsHandle;
extern uint8_t emsPairs[kEmsMaxPages / 2];  // 0 free, 1 in use; pair i = pages 2i, 2i + 1

int ems_present();
int16_t ems_init();
int ems_shutdown();
int16_t ems_alloc_pair();
void ems_free_pair(int16_t page);
int ems_map_pair(int16_t page);
pc::FarPtr ems_phys_addr(int n);
// The frame's colour-0 mask, mapping the frame's pair in if it has one.
uint8_t* ems_map_frame(const FrameRecord* frame);
