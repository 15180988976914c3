// The BIOS keyboard buffer: character code and scan code per key.
#pragma once
#include <cstdint>
#include <deque>

namespace pc {

class Keyboard {
public:
    void push(uint8_t ch, uint8_t scan);   // as the keyboard interrupt stores a key
    bool has_key() const { return !buf_.empty(); }
    uint32_t pushed() const { return pushed_; }  // keys stored since power-on
    uint16_t peek() const;                 // scan << 8 | char, 0 when empty
    uint16_t pop();                        // scan << 8 | char, 0 when empty
    void clear() {
        buf_.clear();
        second_half_ = false;
    }

    // Direct console input: the next character, or -1 when none waits. An
    // extended key (character code 0) comes as 0, then its scan code.
    int console_char();

    // Host key names ("a", "Enter", "F1", "Up", ...) to the codes a PC keyboard
    // delivers. Single characters are taken as typed (case matters); the
    // names of the other keys are matched without regard to case.
    static bool codes_for(const char* name, uint8_t* ch, uint8_t* scan);
    // codes_for, then push. False for an unknown name.
    bool press(const char* name);

private:
    std::deque<uint16_t> buf_;
    uint32_t pushed_ = 0;
    bool second_half_ = false;  // direct console input: an extended key's scan code waits
    friend class Dos;
};

}  // namespace pc
