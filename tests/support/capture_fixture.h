// The capture screen entered from the main screen's capture gadget, driven
// by a script at its polls: the start-up it needs, a movie of frames with
// stores, and clicks on the capture panel.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ems/ems.h"
#include "gfx/bitmap.h"
#include "gfx/storage.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "paint/editor_buffers.h"
#include "player/capture.h"
#include "shell/alerts.h"
#include "shell/main_entries.h"
#include "shell/main_layout.h"
#include "shell/main_loop.h"
#include "support/machine_fixture.h"
#include "support/screens_fixture.h"
#include "support/script_user.h"
#include "ui/pointer.h"

namespace testsupport {

constexpr int kSplit = 157;

// A click on the panel at (x, y) of the strip: a move to a screen row below
// the split line first brings the pointer into the strip.
inline std::string panel_click(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(kSplit + y) + "\nclick " + std::to_string(x) + " " +
           std::to_string(y) + "\n";
}
inline const std::string kNext = panel_click(206, 22);
inline const std::string kPrevious = panel_click(147, 22);
inline const std::string kExit = panel_click(294, 21);
inline const std::string kTake = panel_click(265, 21);
inline const std::string kGrab = panel_click(236, 21);
inline const std::string kMode = panel_click(119, 21);
inline const std::string kFourGreys = panel_click(50, 30);
inline const std::string kAlertOk = panel_click(162, 30);

class CaptureTest : public testsupport::MachineTest {
protected:
    explicit CaptureTest(const pc::Config& config) : MachineTest(config) {}

    void SetUp() override {
        MachineTest::SetUp();
        // The program's start-up, as far as the capture screen needs it.
        capture_init();
        ASSERT_NO_FATAL_FAILURE(testsupport::screens_up());
        std::memset(backgroundBuffer, 0, 3 * kPlaneBytes);
        alerts_init();
        movieInUse = 0;
        emsPageCount = kEmsNoPool;
        main_screen_draw();
        ptr_show();
        m.set_frontend(&user);
    }
    void TearDown() override {
        m.set_frontend(nullptr);
        testsupport::screens_down();
        MachineTest::TearDown();
    }

    // A sheet of these entries, each frame given a store, the position on
    // exposure `at`.
    void movie(const std::vector<uint16_t>& frames, uint16_t at) {
        ExposureSheet& s = exposureSheet;
        for (uint16_t f : frames) {
            s.entries[s.count++] = f;
            if (f == 0) continue;
            if (f > s.highestFrame) s.highestFrame = f;
            FrameRecord& r = frameTable[f];
            if (r.useCount++ != 0) continue;
            StorageMethod* method = storage_new(kFrameStoreBytes);
            ASSERT_NE(method, nullptr);
            r.method = method;
            r.data = method->buffer;
            r.mask = r.data ? reinterpret_cast<uintptr_t>(r.data + frameSize) : kMaskInPair;
            r.size = method->store(&framePages[kPicturePage], &r.data, frameSize, &r.mask, method->page);
        }
        s.top = at;
        s.row = 0;
    }

    // The screen entered as the main screen enters it, on the script's input.
    // mode -1 keeps the mode the last run left.
    void run(const std::string& script, int mode) {
        if (mode >= 0) backgroundMode = uint16_t(mode);
        user.play(script + kExit);
        EXPECT_NO_THROW(main_enter_capture(main_gadget(kCaptureGadgetId)));
    }

    uint16_t page0_base() const { return uint16_t((framePages[0].planes[0].seg - 0xA000) << 4); }
    uint8_t page0_pixel(int x, int y) const { return pixel(page0_base(), x, y); }

    testsupport::ScriptUser user;
};

}  // namespace testsupport
