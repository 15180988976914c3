// What the machine asks of whoever shows it to the user: a window, or the
// headless runner with its script. All calls come on the program's thread.
#pragma once
#include <cstdint>

namespace pc {

class Machine;

class Frontend {
public:
    virtual ~Frontend() = default;
    // An interrupt window: take the host's input (pointer, buttons, keys).
    virtual void on_window(Machine&) {}
    // The program made one input poll (it read the left button's release counter).
    virtual void on_poll(Machine&) {}
    // A vertical retrace started.
    virtual void on_retrace(Machine&) {}
    // The retrace is over and the next one is far enough off that no
    // program waiting on the beam is kept: show the picture.
    virtual void on_present(Machine&) {}
    // When, on the machine's clock, the front-end next takes the host's
    // input (0: it cannot say). A poll that found nothing sleeps till then.
    virtual uint64_t input_due_us(Machine&) { return 0; }
    // The speaker: a square wave of hz, or silence when hz is 0.
    virtual void on_tone(Machine&, double /*hz*/) {}
    // The program ends with this return code.
    virtual void on_power_off(Machine&, int /*code*/) {}
};

}  // namespace pc
