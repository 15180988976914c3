// The editor as a whole program: an alert from inside it leaves it working.
// And the palette undo, which must go with the picture it belongs to.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/launcher.h"
#include "host/options.h"
#include "host/script.h"
#include "host/shipped_files.h"
#include "movie/frame_store.h"
#include "paint/editor.h"
#include "movie/working_palette.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/fill.h"
#include "paint/tools.h"
#include "shell/program.h"
#include "support/machine_fixture.h"
#include "support/png_reader.h"
#include "support/program_run.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

namespace fs = std::filesystem;

std::string rgb_at(const testsupport::Png& png, int x, int y) {
    const uint8_t* p = &png.rgb[(size_t(y) * png.width + size_t(x)) * 3];
    return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
}

TEST(EditorRun, AFillThatRunsOutShowsItsAlertAndTheEditorGoesOn) {
    fs::path dir = testsupport::seeded_drive("stopmo_editor_alert");
    host::Settings s = testsupport::headless_on(dir);
    s.log_path = (dir / "log").string();
    const std::string shot = (dir / "after.png").string();
    // The brush opens the background; the fill gadget, a fill that needs
    // more than the list holds, OK, then the line tool draws.
    std::string script =
        "wait 10\nclick 198 30\nwait 10\n"
        "move 62 0\nwait 2\nclick 62 168\nwait 2\nmove 62 0\nwait 2\n"
        "click 100 100\nwait 10\nclick 162 187\nwait 10\n"
        "move 42 0\nwait 2\nclick 42 168\nwait 2\nmove 42 0\nwait 2\n"
        "drag 10 50 60 50 4\nmove 120 0\nwait 2\nmove 120 190\nwait 4\nshot " + shot + "\n";
    std::string error;
    ASSERT_TRUE(host::parse_script(script, &s.script, &error)) << error;
    s.has_script = true;
    fillPendingLimit = 1;
    EXPECT_EQ(host::run(s, program_main), host::kStatusScriptEnded);
    fillPendingLimit = kFillPendingCapacity;

    std::ifstream log(dir / "log");
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("alert 14\n"), std::string::npos) << all;
    testsupport::Png png;
    ASSERT_TRUE(testsupport::read_png(shot, &png));
    // The line is drawn in the pen, colour place 1; the picture around it
    // and the panel are there.
    ASSERT_NE(rgb_at(png, 248, 168), rgb_at(png, 228, 168)) << "colour places 1 and 0 are not on show";
    EXPECT_EQ(rgb_at(png, 30, 50), rgb_at(png, 248, 168));
    EXPECT_EQ(rgb_at(png, 30, 60), rgb_at(png, 228, 168));
    EXPECT_EQ(rgb_at(png, 100, 100), rgb_at(png, 228, 168)) << "the fill stopped where the list ran out";
    fs::remove_all(dir);
}

// The picture window and the undo and clean pages on a bare machine.
class PaletteUndoTest : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ptr_init();
        win_init();
        planeSize = kPlaneBytes;
        for (int i = 0; i < kEditorPages; ++i)
            editorPages[i] = BitMap{40, 200, 0, 3, 0, {pc::FarPtr{uint16_t(0xA400 + 0x200 * i), 0}}};
        WindowSpec shape{};
        shape.width = 320;
        shape.height = 200;
        shape.surfaceFlags = kSurfaceOwnBitmap;
        shape.bitmap = &editorPages[kWindowPage];
        editorPicture = win_open(&shape);
        editor_state_init();
        working_palette_init();
    }
    void TearDown() override {
        win_close(editorPicture);
        editorPicture = nullptr;
        MachineTest::TearDown();
    }
};

TEST_F(PaletteUndoTest, UndoBringsTheOldColoursBackOnlyUntilTheNextAction) {
    PaletteEntry before[8], loaded[8];
    std::memcpy(before, workingPalette + 8, sizeof before);
    // A background with other colours was loaded.
    palette_undo_before_load();
    for (int i = 0; i < 8; ++i) workingPalette[8 + i] = PaletteEntry{uint8_t(i), 9, 9, 0};
    std::memcpy(loaded, workingPalette + 8, sizeof loaded);
    palette_undo_after_load();

    undo_swap();
    EXPECT_EQ(std::memcmp(workingPalette + 8, before, sizeof before), 0) << "undo gives the old colours back";
    undo_swap();
    EXPECT_EQ(std::memcmp(workingPalette + 8, loaded, sizeof loaded), 0) << "and undo again the loaded ones";

    // A stroke of either button saves for undo first: the undo that follows
    // takes the stroke away and leaves the colours alone.
    undo_save();
    undo_swap();
    EXPECT_EQ(std::memcmp(workingPalette + 8, loaded, sizeof loaded), 0);
    EXPECT_EQ(editor.paletteUndoPending, 0);
}

TEST(EditorKeys, OnlyCharactersAndTheCursorKeysReachTheText) {
    struct Case {
        uint16_t code;
        bool text;
    } cases[] = {
        {'a', true}, {'Z', true}, {8, true}, {13, true},             // characters, backspace, Enter
        {328, true}, {336, true}, {331, true}, {333, true},          // up, down, left, right
        {316, false}, {321, false}, {322, false}, {323, false},      // F2, F7, F8, F9
        {327, false}, {335, false}, {339, false}, {256 + 'a', false}, // Home, End, Delete, a code whose low byte is a letter
    };
    for (const Case& c : cases) EXPECT_EQ(key_goes_to_text(c.code), c.text) << c.code;
}

}  // namespace
