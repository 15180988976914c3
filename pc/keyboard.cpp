// The BIOS keyboard buffer and the codes of a US keyboard.
#include "pc/keyboard.h"

#include <cstring>
#include <strings.h>

namespace pc {

// Packs both codes into one word: "a" with scan code 0x1E is stored as 0x1E61. The count only goes
// up here; taking keys out or clearing the buffer does not lower it.
void Keyboard::push(uint8_t ch, uint8_t scan) {
    buf_.push_back(uint16_t(scan << 8 | ch));
    ++pushed_;
}

uint16_t Keyboard::peek() const { return buf_.empty() ? 0 : buf_.front(); }

uint16_t Keyboard::pop() {
    if (buf_.empty()) return 0;
    uint16_t k = buf_.front();
    buf_.pop_front();
    return k;
}

// F1 is stored as 0x3B00: the first call returns 0 and leaves it at the front, the second returns
// 0x3B and removes it. An empty buffer also drops the pending half, so that a later key starts
// with its character.
int Keyboard::console_char() {
    if (buf_.empty()) {
        second_half_ = false;
        return -1;
    }
    uint16_t k = buf_.front();
    if (second_half_) {
        second_half_ = false;
        buf_.pop_front();
        return k >> 8;
    }
    if ((k & 0xFF) == 0) {
        // The key stays in the buffer until its scan code has been read too.
        second_half_ = true;
        return 0;
    }
    buf_.pop_front();
    return k & 0xFF;
}

namespace {

// Scan codes of the printable characters, unshifted and shifted, in the
// order of the keys on the board.
struct KeyRow {
    // Both strings list the same keys in the same order, so a character's position added to
    // first_scan gives its scan code, shifted or not.
    const char* plain;
    const char* shifted;
    uint8_t first_scan;
};
constexpr KeyRow kRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

struct NamedKey {
    const char* name;
    uint8_t ch, scan;
};
// Keys with character code 0 are the extended ones that console_char() hands over in two steps.
constexpr NamedKey kNamed[] = {
    {"Enter", 0x0D, 0x1C},  {"Backspace", 0x08, 0x0E}, {"Esc", 0x1B, 0x01},
    {"Space", 0x20, 0x39},  {"Tab", 0x09, 0x0F},       {"Delete", 0, 0x53},
    {"Insert", 0, 0x52},    {"Home", 0, 0x47},         {"End", 0, 0x4F},
    {"PageUp", 0, 0x49},    {"PageDown", 0, 0x51},     {"Up", 0, 0x48},
    {"Down", 0, 0x50},      {"Left", 0, 0x4B},         {"Right", 0, 0x4D},
    {"F1", 0, 0x3B},        {"F2", 0, 0x3C},           {"F3", 0, 0x3D},
    {"F4", 0, 0x3E},        {"F5", 0, 0x3F},           {"F6", 0, 0x40},
    {"F7", 0, 0x41},        {"F8", 0, 0x42},           {"F9", 0, 0x43},
    {"F10", 0, 0x44},
};

bool printable_codes(char c, uint8_t* scan) {
    if (c == ' ') {
        *scan = 0x39;
        return true;
    }
    // "G" is at position 4 of the third row's shifted string, so its scan code is 0x1E + 4 = 0x22.
    for (const KeyRow& row : kRows) {
        const char* p = strchr(row.plain, c);
        const char* base = row.plain;
        if (!p) {
            p = strchr(row.shifted, c);
            base = row.shifted;
        }
        if (p) {
            *scan = uint8_t(row.first_scan + (p - base));
            return true;
        }
    }
    return false;
}

}  // namespace

bool Keyboard::codes_for(const char* name, uint8_t* ch, uint8_t* scan) {
    if (!name || !name[0]) return false;
    uint8_t c = 0, s = 0;
    // A name of one character is looked up as typed, a longer one in the table of named keys.
    if (!name[1]) {
        // strchr would find the terminating zero: no key types that.
        if (!printable_codes(name[0], &s)) return false;
        c = uint8_t(name[0]);
    } else {
        const NamedKey* found = nullptr;
        for (const NamedKey& k : kNamed)
            if (strcasecmp(k.name, name) == 0) found = &k;
        if (!found) return false;
        c = found->ch;
        s = found->scan;
    }
    // Either pointer may be null. An unknown name has returned before this, leaving both outputs
    // untouched.
    if (ch) *ch = c;
    if (scan) *scan = s;
    return true;
}

bool Keyboard::press(const char* name) {
    uint8_t ch, scan;
    if (!codes_for(name, &ch, &scan)) return false;
    push(ch, scan);
    return true;
}

}  // namespace pc
