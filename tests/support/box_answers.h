// Answers the program's boxes as a user would: the yes/no question with a
// click on the tick or the cross, an alert or message box with a click on
// OK, each pushed through the machine's mouse at the program's own input
// polls. Attach it as the machine's front-end.
#pragma once
#include <deque>
#include <stdexcept>

#include "pc/frontend.h"
#include "pc/machine.h"
#include "shell/alerts.h"
#include "shell/main_window.h"
#include "shell/panels.h"
#include "ui/requester.h"
#include "ui/window.h"

namespace testsupport {

// The alert box and the question box ready, as start-up leaves them (the
// main window must be open already).
inline bool boxes_up() {
    if (!panels_open()) return false;
    alerts_init();
    return true;
}

inline void boxes_down() { panels_close(); }

class BoxAnswerer : public pc::Frontend {
public:
    struct Click {
        int dx, dy;  // from the question box's top-left corner
        bool ends;   // the click answers the question
    };
    static constexpr Click kTick{19 + 12, 86 + 11, true};
    static constexpr Click kCross{52 + 12, 86 + 11, true};

    // The next question's answer; with none queued a question is answered yes.
    void answer(uint16_t yes) { clicks_.push_back(yes ? kTick : kCross); }
    // A click into the question box that should not answer it.
    void click_in_question(int dx, int dy) { clicks_.push_back(Click{dx, dy, false}); }
    void clear() { clicks_.clear(); }
    size_t pending() const { return clicks_.size(); }

    void on_poll(pc::Machine& m) override {
        int x, y;
        bool question = false;
        if (capturePanel && capturePanel->requester == alert_box()) {
            x = 3 + 149 + 10;  // the middle of OK, in the strip from line 157
            y = 157 + 4 + 20 + 6;
        } else if (mainWindow && mainWindow->requester == question_box()) {
            const Requester* q = question_box();
            Click c = clicks_.empty() ? kTick : clicks_.front();
            x = q->left + c.dx;
            y = q->top + c.dy;
            question = true;
        } else {
            pressed_ = false;
            polls_open_ = 0;
            answering_ = false;
            return;
        }
        answering_ = true;
        if (++polls_open_ > 64) throw std::runtime_error("a box stays open although it was answered");
        if (!pressed_) {
            m.mouse.host_move(2 * x, y);
            m.mouse.host_button(0, true);
            pressed_ = true;
            return;
        }
        m.mouse.host_button(0, false);
        pressed_ = false;
        if (question && !clicks_.empty()) {
            if (!clicks_.front().ends) polls_open_ = 0;
            clicks_.pop_front();
        }
    }

protected:
    // A box was open at the last poll.
    bool answering() const { return answering_; }

private:
    std::deque<Click> clicks_;
    bool answering_ = false;
    bool pressed_ = false;
    int polls_open_ = 0;
};

}  // namespace testsupport
