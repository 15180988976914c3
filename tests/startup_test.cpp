// Start-up and exit: the adapter checks, the title, the exit chain's
// messages, all run in-process on a headless machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/launcher.h"
#include "pc/machine.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "support/script_user.h"

namespace {

namespace fs = std::filesystem;

// Runs the program's start-up and exit on a simulated PC and checks the exit code, the console
// text and the video modes in the log. pc::bind picks the machine the program works on, and its
// drive C is a folder of the test's own. A run is left by an exception: pc::Halt with the exit
// code, or host::Stop when a script runs out. Tests that must look at the machine itself build and
// bind one; the others go through run_program.
struct ProgramRun {
    int code = -1;
    std::string console;
    std::vector<std::string> log;
};

// The code stays -1 if program_main returns without a Halt, so a plain return cannot pass for exit
// code 0.
ProgramRun run_program(pc::Config c) {
    c.headless = true;
    pc::Machine m(c);
    m.set_echo_console(false);
    pc::bind(&m);
    ProgramRun r;
    try {
        program_main();
    } catch (const pc::Halt& h) {
        r.code = h.code;
    }
    // The machine dies with this function, so it is unbound first; the console text and the log
    // are read from m directly.
    pc::bind(nullptr);
    r.console = m.console_text();
    r.log = m.log.lines();
    return r;
}

std::vector<std::string> modes(const ProgramRun& r) {
    std::vector<std::string> out;
    // With start position 0, rfind matches only at the beginning of a line, so "mode " further in
    // does not count.
    for (const auto& l : r.log)
        if (l.rfind("mode ", 0) == 0) out.push_back(l);
    return out;
}

struct StartupTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("stopmo-startup-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    pc::Config config() {
        pc::Config c;
        c.drives['C'] = dir.string();
        return c;
    }
    // A full file is 768 palette bytes and 320 * 200 pixels, 64768 in all. Palette bytes stay
    // below 64, the range of a DAC component; pixels repeat every 251 bytes, which does not divide
    // the row length, so a shifted row shows up.
    void write_title(size_t bytes) {
        std::ofstream f(dir / "STPXT.PIC", std::ios::binary);
        std::vector<char> data(bytes, 0);
        for (size_t i = 0; i < bytes; ++i) data[i] = char(i < 768 ? i % 64 : i % 251);
        f.write(data.data(), std::streamsize(data.size()));
    }
};

TEST_F(StartupTest, AdapterChecksEndBeforeAnythingIsSetUp) {
    struct Case {
        pc::Adapter adapter;
        unsigned vram;
        const char* message;
    } cases[] = {
        {pc::Adapter::Vga, 128, "***Error : Not enough video memory.\n"},
        {pc::Adapter::Vga, 192, "***Error : Not enough video memory.\n"},
        {pc::Adapter::Ega, 256, "***Error : EGA or VGA video card needed.\n"},
    };
    for (const auto& c : cases) {
        pc::Config cfg = config();
        cfg.adapter = c.adapter;
        cfg.vram_kb = c.vram;
        ProgramRun r = run_program(cfg);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.console, c.message);
        // No mode line in the log means the check ended the run before the display was touched.
        EXPECT_TRUE(modes(r).empty());
    }
}

TEST_F(StartupTest, NoMouseDriverEndsAtLevelZeroAfterTheTitle) {
    write_title(64768);
    pc::Config cfg = config();
    cfg.mouse = false;
    ProgramRun r = run_program(cfg);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.console, "Can't start Stopix_Cam, no mouse driver present !\n");
    // The title's mode, the program's planar mode, then text mode again on the way out.
    EXPECT_EQ(modes(r), (std::vector<std::string>{"mode 13", "mode 0d", "mode 03"}));
    EXPECT_EQ(r.log.back(), "exit 0");
}

TEST_F(StartupTest, TitleIsShownInMode13WithItsPalette) {
    write_title(64768);
    pc::Config cfg = config();
    cfg.headless = true;
    pc::Machine m(cfg);
    m.set_echo_console(false);
    pc::bind(&m);
    EXPECT_EQ(show_title(), 1);
    EXPECT_EQ(m.vga.mode(), 0x13);
    // Entry 5 starts at palette byte 5 * 3 = 15, so its red is 15 and its green 16.
    EXPECT_EQ(m.vga.dac(5)[0], 15);
    EXPECT_EQ(m.vga.dac(5)[1], 16);
    std::array<uint8_t, 320 * 200> idx;
    m.vga.scan_indices(idx);
    // The first pixel is file byte 768, giving 15; the last is byte 64767, giving 9.
    EXPECT_EQ(idx[0], 768 % 251);
    EXPECT_EQ(idx[63999], (768 + 63999) % 251);
    pc::bind(nullptr);
}

TEST_F(StartupTest, ShortOrMissingTitleIsNotShown) {
    // Size 0 stands for no file at all, 768 is a palette without pixels, and 64767 is one byte
    // short of a full title.
    for (size_t bytes : {size_t(0), size_t(100), size_t(768), size_t(64767)}) {
        fs::remove(dir / "STPXT.PIC");
        if (bytes) write_title(bytes);
        pc::Config cfg = config();
        cfg.headless = true;
        pc::Machine m(cfg);
        pc::bind(&m);
        EXPECT_EQ(show_title(), 0) << bytes;
        // The mode is set even when show_title reports that nothing was shown.
        EXPECT_EQ(m.vga.mode(), 0x13);
        pc::bind(nullptr);
    }
}

TEST_F(StartupTest, TheTitleWaitsThreeSecondsOfMachineTime) {
    write_title(64768);
    pc::Config cfg = config();
    // Without a mouse the run ends soon after the title, so the clock holds little more than the
    // title's wait.
    cfg.mouse = false;
    cfg.headless = true;
    pc::Machine m(cfg);
    m.set_echo_console(false);
    pc::bind(&m);
    try {
        program_main();
    } catch (const pc::Halt&) {
    }
    // The clock is the machine's own, in microseconds; the upper bound leaves 0.3 seconds for the
    // rest of the run.
    EXPECT_GE(m.clock.now_us(), 3000000u);
    EXPECT_LT(m.clock.now_us(), 3300000u);
    pc::bind(nullptr);
}

}  // namespace

namespace {

// Handles the expanded-memory manager has given out right now.
uint16_t ems_handles_in_use() {
    pc::REGS r{};
    // Function 4Bh of interrupt 67h returns the number of open handles in BX.
    r.h.ah = 0x4B;
    pc::int86(0x67, &r, &r);
    return r.x.bx;
}

struct PoolWatcher : testsupport::ScriptUser {
    // 0xFFFF means not sampled yet: the count is taken at the first poll only, while the program
    // is running.
    uint16_t during = 0xFFFF;
    void on_poll(pc::Machine& m) override {
        if (during == 0xFFFF) during = ems_handles_in_use();
        // The script is played by the base class, so without this call the clicks would not come
        // and the program would not exit.
        ScriptUser::on_poll(m);
    }
};

TEST_F(StartupTest, ThePoolIsTakenAtStartAndGivenBackAtExit) {
    write_title(64768);
    pc::Config cfg = config();
    cfg.headless = true;
    pc::Machine m(cfg);
    m.set_echo_console(false);
    pc::bind(&m);
    PoolWatcher user;
    user.play("wait 2\nclick 280 90\nclick 191 124\n");  // the exit door, then yes
    m.set_frontend(&user);
    int code = -1;
    try {
        program_main();
    } catch (const pc::Halt& h) {
        code = h.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(user.during, 1);
    // Asked while the machine is still bound, because the interrupt is served by the bound
    // machine.
    EXPECT_EQ(ems_handles_in_use(), 0);
    EXPECT_EQ(m.console_text(), "GoodBye !!\n");
    // user is declared after m and so is destroyed first; the machine must not keep a pointer to
    // it.
    m.set_frontend(nullptr);
    pc::bind(nullptr);
}

// A run cut short in the main loop leaves display memory, windows and
// buffers taken; the next start in the same process begins from power-on
// all the same and reaches the main screen.
TEST_F(StartupTest, AStartAfterARunCutShortStartsTheSame) {
    write_title(64768);
    struct Run {
        int code = -1;
        std::string console;
    };
    // Each call gets a new machine, but the program's globals live on from one call to the next,
    // which is what this test is about.
    auto run = [&](const std::string& script) {
        pc::Config cfg = config();
        cfg.headless = true;
        pc::Machine m(cfg);
        m.set_echo_console(false);
        pc::bind(&m);
        testsupport::ScriptUser user;
        user.play(script);
        m.set_frontend(&user);
        Run r;
        try {
            program_main();
        } catch (const pc::Halt& h) {
            r.code = h.code;
        } catch (const host::Stop& stop) {
            r.code = stop.status;
        }
        m.set_frontend(nullptr);
        pc::bind(nullptr);
        r.console = m.console_text();
        return r;
    };
    // This script has no exit clicks, so it runs out in the main loop and the exit chain prints
    // nothing.
    Run cut = run("wait 2\n");
    EXPECT_EQ(cut.code, host::kStatusScriptEnded);
    EXPECT_EQ(cut.console, "");
    // The first pass follows the run cut short, the second an orderly exit.
    for (int i = 0; i < 2; ++i) {
        Run next = run("wait 2\nclick 280 90\nclick 191 124\n");  // the exit door, then yes
        EXPECT_EQ(next.code, 0);
        EXPECT_EQ(next.console, "GoodBye !!\n");
    }
}

}  // namespace
