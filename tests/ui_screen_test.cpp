// The windowing layer as a whole program: the test screen run by the
// headless launcher from a script, checked through its event log and shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/launcher.h"
#include "host/options.h"
#include "host/script.h"
#include "support/png_reader.h"
#include "support/test_screen.h"

namespace fs = std::filesystem;

namespace {

class TestScreen : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("stopmo_screen_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    int run(const std::string& script) {
        host::Settings s;
        s.headless = true;
        s.timeout_s = 20;
        s.log_path = path("log.txt");
        std::string error;
        EXPECT_TRUE(host::parse_script(script, &s.script, &error)) << error;
        s.has_script = true;
        return host::run(s, testsupport::test_screen_main);
    }
    // The screen's own lines, mouse moves left out.
    std::vector<std::string> screen_lines() const {
        std::ifstream f(path("log.txt"));
        std::vector<std::string> lines;
        for (std::string l; std::getline(f, l);)
            if (l.rfind("screen ", 0) == 0 && l.find(" move ") == std::string::npos) lines.push_back(l);
        return lines;
    }

    fs::path dir_;
};

TEST_F(TestScreen, ButtonsSliderRequesterAndPanel) {
    std::string script =
        "click 40 28\n"          // Open: the requester comes up
        "shot " + path("req.png") + "\n"
        "click 30 28\n"          // on the page beside the requester: nobody hears it
        "click 160 136\n"        // OK
        "click 100 28\n"         // the toggle reports its press and its release
        "drag 25 65 125 65 5\n"  // the slider's knob, 100 pixels right
        "move 100 150\n"
        "move 100 170\n"         // down into the panel: from here the driver counts panel rows
        "click 30 18\n"          // the panel's button
        "shot " + path("end.png") + "\n"
        "key q\n";
    ASSERT_EQ(run(script), 0);

    std::vector<std::string> want = {
        "screen ready",
        "screen page up 0 1 40 28",
        "screen page up 0 10 160 136",
        "screen page down 0 2 100 28",
        "screen page up 0 2 100 28",
        "screen page up 0 3 125 65",
        "screen slider 32700",
        "screen panel up 0 20 30 18",
        "screen panel key 113 - 30 18",
    };
    EXPECT_EQ(screen_lines(), want);

    testsupport::Png req, end;
    ASSERT_TRUE(testsupport::read_png(path("req.png"), &req));
    ASSERT_TRUE(testsupport::read_png(path("end.png"), &end));
    ASSERT_EQ(end.width, 320u);
    ASSERT_EQ(end.height, 200u);
    // Reference pixels: the page's background, a button face, the panel's background.
    auto page = [](const testsupport::Png& p, int x, int y) { return p.same(x, y, 300, 10); };
    auto face = [](const testsupport::Png& p, int x, int y) { return p.same(x, y, 21, 21); };
    auto panel = [](const testsupport::Png& p, int x, int y) { return p.same(x, y, 300, 190); };
    EXPECT_FALSE(page(end, 21, 21));
    EXPECT_FALSE(page(end, 300, 190));

    // The requester covers the page and shows its OK button.
    EXPECT_FALSE(page(req, 65, 120));
    EXPECT_TRUE(face(req, 141, 131));
    // Closed again, the page is as it was; the panel shows below line 157.
    EXPECT_TRUE(page(end, 65, 120));
    EXPECT_TRUE(page(end, 141, 131));
    EXPECT_TRUE(page(end, 5, 156));
    EXPECT_TRUE(panel(end, 5, 157));
    EXPECT_TRUE(face(end, 11, 168));  // the panel's button at panel row 10
    EXPECT_TRUE(panel(end, 11, 166));

    // The knob followed the drag: from column 20 to 20 + 175 x 32700 / 65535.
    EXPECT_FALSE(page(end, 107, 60));
    EXPECT_TRUE(end.same(107, 60, 115, 60));
    EXPECT_FALSE(end.same(20, 60, 107, 60)) << "the old knob is gone";
    EXPECT_FALSE(end.same(106, 61, 107, 61));
}

}  // namespace
