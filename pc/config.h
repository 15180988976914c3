// The PC's equipment, as the launcher's options set it up.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace pc {

enum class Adapter { Vga, Ega };

struct Config {
    bool headless = false;          // virtual clock, no window, no sound
    bool mouse = true;              // a mouse driver is loaded
    Adapter adapter = Adapter::Vga;
    unsigned vram_kb = 256;         // 64, 128, 192 or 256
    int ems_pages = 2048;           // 16 KB pages of the expanded-memory manager; 0 = no manager
    uint32_t conv_kb = 65536;       // far-heap budget in KB
    std::map<char, std::string> drives;  // drive letter (upper case) -> host folder
    char default_drive = 'C';
    bool port_windows = false;      // every port access is an interrupt window (tests)
    std::string camera = "test";    // the digitizer card's video source; "none" = no card
    uint16_t card_port = 0x300;
    // The capture screen shows the camera live (--live), and its time-lapse
    // takes a frame every live_interval_s seconds (--interval).
    bool live = false;
    uint16_t live_interval_s = 10;
};

}  // namespace pc
