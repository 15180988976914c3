// A user at the machine who does what a script says, one step at the
// program's input polls (the launcher's script player). Attach it as the
// machine's front-end.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/script.h"
#include "pc/frontend.h"

namespace testsupport {

class ScriptUser : public pc::Frontend {
public:
    void play(const std::string& text) {
        std::string error;
        script_ = {};
        ASSERT_TRUE(host::parse_script(text, &script_, &error)) << error;
        player_ = std::make_unique<host::ScriptPlayer>(script_);
    }
    void on_poll(pc::Machine& m) override {
        if (player_) player_->on_poll(m);
    }

private:
    host::Script script_;
    std::unique_ptr<host::ScriptPlayer> player_;
};

}  // namespace testsupport
