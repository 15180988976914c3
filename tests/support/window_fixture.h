// A headless PC with the windowing layer started as start-up leaves it:
// display-memory pool fresh, mouse found, no window open. The pointer is
// kept hidden unless the test wants it on show.
#pragma once
#include <gtest/gtest.h>

#include "gfx/vmem.h"
#include "support/machine_fixture.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace testsupport {

class WindowLayerTest : public MachineTest {
protected:
    explicit WindowLayerTest(bool pointerShown = false) : pointerShown_(pointerShown) {}

    void SetUp() override {
        MachineTest::SetUp();
        vmem_init();
        ptr_init();
        ASSERT_EQ(input_init(), 1);
        // Surfaces are compared byte for byte; a hidden pointer stays out of them.
        if (!pointerShown_) ptr_hide();
        win_init();
        playing = 0;
    }

private:
    bool pointerShown_;
};

}  // namespace testsupport
