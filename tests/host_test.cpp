// The launcher's options, the script language and the headless runner, run
// in-process on small entry functions of the test's own.
#include <gtest/gtest.h>
#include <SDL.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "host/data_folder.h"
#include "host/launcher.h"
#include "host/options.h"
#include "host/script.h"
#include "host/sdl_audio.h"
#include "host/sdl_window.h"
#include "host/shipped_files.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "support/png_reader.h"

namespace fs = std::filesystem;

namespace {

// --- the script language ----------------------------------------------------

// One word per step: M<x>,<y> P<button> R<button> K<char>,<scan> W<n> F<n> S<file>.
std::string describe(const host::Script& s) {
    std::ostringstream out;
    for (const host::Step& st : s.steps) {
        // The separator goes in front of each word except the first, because tellp() is still 0 on
        // an empty stream. The result has no trailing blank and can be compared exactly, and a
        // script without steps gives "".
        if (out.tellp() > 0) out << ' ';
        switch (st.kind) {
            case host::Step::Move: out << 'M' << st.a << ',' << st.b; break;
            case host::Step::Press: out << 'P' << st.a; break;
            case host::Step::Release: out << 'R' << st.a; break;
            case host::Step::Key: out << 'K' << st.a << ',' << st.b; break;
            case host::Step::Wait: out << 'W' << st.a; break;
            case host::Step::Frames: out << 'F' << st.a; break;
            case host::Step::Shot: out << 'S' << st.file; break;
        }
    }
    return out.str();
}

// Compound commands expand into the primitive steps. A drag is a move to the start, a press,
// evenly spaced moves and a release: "0 0 10 20 2" passes 5,10 and ends on 10,20. Without a count
// eight moves are expected, so 0,0 to 16,8 advances by 2,1 each time. Keys carry character and
// scan code, and F10 has character 0.
TEST(Script, GoodLinesSpellOutTheirSteps) {
    struct Case {
        const char* text;
        const char* steps;
    } cases[] = {
        {"move 10 20", "M10,20"},
        {"  move 319 199   # bottom right corner", "M319,199"},
        {"# only a comment\n\n", ""},
        {"press\nrelease right", "P0 R1"},
        {"click 5 6", "M5,6 P0 R0"},
        {"click 5 6 right", "M5,6 P1 R1"},
        {"drag 0 0 10 20 2", "M0,0 P0 M5,10 M10,20 R0"},
        {"drag 0 0 16 8", "M0,0 P0 M2,1 M4,2 M6,3 M8,4 M10,5 M12,6 M14,7 M16,8 R0"},
        {"key Enter\nkey F10\nkey a", "K13,28 K0,68 K97,30"},
        {"type Hi!", "K72,35 K105,23 K33,2"},
        {"type a b", "K97,30 K32,57 K98,48"},
        {"wait 0\nwait 12\nframes 3", "W0 W12 F3"},
        {"shot out/one shot.png", "Sout/one shot.png"},
    };
    for (const Case& c : cases) {
        host::Script s;
        std::string error;
        ASSERT_TRUE(host::parse_script(c.text, &s, &error)) << c.text << ": " << error;
        EXPECT_EQ(describe(s), c.steps) << c.text;
    }
}

// The rows cover unknown words, missing or surplus arguments, wrong number formats and the limits:
// x ends at 319, y at 199, and a drag needs at least one move. "Move 1 2" fails because command
// words are case-sensitive.
TEST(Script, MalformedLinesAreReportedWithTheirLineNumber) {
    const char* cases[] = {
        "jump 1 2",        "move 10",          "move 320 0",     "move 0 200",     "move -1 0",
        "move a b",        "move 1 2 3",       "press middle",   "release left x", "click 1 2 up",
        "drag 1 2 3",      "drag 1 2 3 4 0",   "drag 1 2 3 4 x", "key",            "key Nope",
        "key Enter Esc",   "type",             "wait",           "wait -3",        "frames 1.5",
        "shot",            "Move 1 2",
    };
    for (const char* bad : cases) {
        host::Script s;
        std::string error;
        // The bad line is the third, after a valid command and a comment, so the reported number
        // must count comment lines too. The valid line after it must not rescue the parse.
        std::string text = std::string("move 1 1\n# fine so far\n") + bad + "\nmove 2 2\n";
        EXPECT_FALSE(host::parse_script(text, &s, &error)) << bad;
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        // The wording after the line number is left free.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << bad << " -> " << error;
    }
}

// --- the options ------------------------------------------------------------

host::Parsed parse(std::vector<std::string> args, host::Settings* s, std::string* error) {
    // parse_options gets a program name in argv[0] like a real command line, so one is put in
    // front. This has to happen before the pointers are collected below, since inserting can move
    // the strings. The pointers are good only until this function returns.
    args.insert(args.begin(), "/usr/bin/stopmodr");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return host::parse_options(int(argv.size()), argv.data(), s, error);
}

// Both "--name value" and "--name=value" are exercised here, as are flags that take no value.
TEST(Options, SetUpThePc) {
    host::Settings s;
    std::string error;
    std::string dir = fs::temp_directory_path().string();
    ASSERT_EQ(parse({"--drive", "d=" + dir, "--headless", "--timeout", "2.5", "--no-mouse", "--adapter", "ega",
                     "--vram=128", "--ems-pages", "0", "--conv-kb", "300", "--camera", "none", "--card-port",
                     "0x310", "--scale", "3", "--fullscreen", "--aspect"},
                    &s, &error),
              host::Parsed::Run)
        << error;
    EXPECT_EQ(s.program, "stopmodr");
    // The drive letter was given in lower case, but the map is keyed by the upper-case letter and
    // holds the normalised path.
    EXPECT_EQ(s.config.drives.at('D'), fs::path(dir).lexically_normal().string());
    EXPECT_TRUE(s.headless && s.config.headless);
    EXPECT_DOUBLE_EQ(s.timeout_s, 2.5);
    EXPECT_FALSE(s.config.mouse);
    EXPECT_EQ(s.config.adapter, pc::Adapter::Ega);
    EXPECT_EQ(s.config.vram_kb, 128u);
    EXPECT_EQ(s.config.ems_pages, 0);
    EXPECT_EQ(s.config.conv_kb, 300u);
    EXPECT_EQ(s.config.camera, "none");
    EXPECT_EQ(s.config.card_port, 0x310);
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.fullscreen && s.aspect);

    // 784 is 0x310 in decimal, so both notations must work. The same Settings object is used again
    // on purpose: headless was true after the first parse and must be false now, so a parse starts
    // from the defaults instead of adding to what was there.
    ASSERT_EQ(parse({"--card-port", "784"}, &s, &error), host::Parsed::Run);
    EXPECT_EQ(s.config.card_port, 784);
    EXPECT_FALSE(s.headless);
    EXPECT_EQ(s.config.drives.count('C'), 0u) << "drive C: is the launcher's to fill in";
    // Help is the result even though an unknown option follows it, so what comes after --help does
    // not turn the result into Bad.
    EXPECT_EQ(parse({"--scale", "2", "--help", "--bogus"}, &s, &error), host::Parsed::Help);
}

// The rows cover unknown options, missing values, values outside the accepted set or range (70000
// does not fit a 16-bit port), a value given to a plain flag, and paths that do not exist. Each
// has to give a message that fits on one line.
TEST(Options, BadOnesAreRefused) {
    std::vector<std::vector<std::string>> cases = {
        {"--bogus"},           {"-h"},                    {"stray"},
        {"--scale"},           {"--scale", "0"},          {"--scale", "x"},
        {"--vram", "100"},     {"--vram", "512"},         {"--card-port", "0x1G"},
        {"--card-port", "70000"}, {"--adapter", "cga"},   {"--drive", "C"},
        {"--drive", "1=/tmp"}, {"--drive", "C=/no/such/folder/here"},
        {"--timeout", "0"},    {"--timeout", "-1"},       {"--timeout", "soon"},
        {"--headless=yes"},    {"--ems-pages", "-1"},     {"--camera", "/no/such/video.avi"},
        {"--script", "/no/such/script.txt"},              {"--log", ""},
    };
    for (const auto& args : cases) {
        host::Settings s;
        std::string error;
        EXPECT_EQ(parse(args, &s, &error), host::Parsed::Bad) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// --- drive C: ---------------------------------------------------------------

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name is built from the test's name and the run's seed. The same name can come
        // up again in a later run, so anything left under it is removed before the folder is
        // created, and each test starts with an empty one.
        dir_ = fs::temp_directory_path() / ("stopmo-host-" + std::string(info->name()) + "-" +
                                            std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

using DriveC = TempDir;

TEST_F(DriveC, IsSeededOnFirstStartOnly) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer getenv returned. Afterwards
    // old serves only to tell whether the variable was set at all, which decides between restoring
    // and unsetting it.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    pc::Config config;
    std::string error;
    ASSERT_TRUE(host::ensure_drive_c(&config, &error)) << error;
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");

    fs::path c = dir_ / "stopmo" / "C";
    EXPECT_EQ(config.drives.at('C'), c.string());
    unsigned count = 0;
    const host::ShippedFile* files = host::shipped_files(&count);
    // With no shipped files the size loop would pass without checking anything, and files[0]
    // further down would not exist.
    ASSERT_GT(count, 0u);
    for (unsigned i = 0; i < count; ++i) EXPECT_EQ(fs::file_size(c / files[i].name), files[i].size);
    // Counts the entries beside C. The only one allowed is C itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "stopmo"), fs::directory_iterator()), 1)
        << "no staging folder is left behind";

    // The user's own changes survive later starts.
    fs::remove(c / files[0].name);
    // Seeding a folder that already exists must succeed without putting the deleted file back.
    ASSERT_TRUE(host::seed_folder(c.string(), &error));
    EXPECT_FALSE(fs::exists(c / files[0].name));

    // A drive given on the command line is used as it is.
    pc::Config given;
    // This folder is deliberately never created: a given path must be neither made nor filled.
    given.drives['C'] = path("mine");
    ASSERT_TRUE(host::ensure_drive_c(&given, &error));
    EXPECT_EQ(given.drives.at('C'), path("mine"));
    EXPECT_FALSE(fs::exists(path("mine")));
}

// --- the headless runner ----------------------------------------------------

// Paints colour 15 over the 8 pixels right of each left-button release and
// logs it, waiting a little between polls as an interactive program does.
void paint_releases() {
    // Function 0 of int 10h sets mode 0Dh, 320x200 in 16 colours, with 40 bytes per row in each of
    // four planes. The address arithmetic below depends on that layout.
    pc::REGS r{};
    r.h.ah = 0x00;
    r.h.al = 0x0D;
    pc::int86(0x10, &r, &r);
    for (;;) {
        pc::REGS q{};
        q.x.ax = 0x0006;
        // BX selects the left button on entry and returns the number of releases since the last
        // such call. Reading the count clears it, so each release is painted once. CX and DX hold
        // the place of the last release.
        q.x.bx = 0;
        pc::int86(0x33, &q, &q);
        if (q.x.bx) {
            // In this mode the mouse driver counts x from 0 to 639, two units per pixel, hence the
            // halving. y is already in pixels.
            int x = q.x.cx / 2, y = q.x.dx;
            // Index 2 of the sequencer, the map mask, gets 0x0F, so the byte written next lands in
            // all four planes and its set bits become colour 15.
            pc::outpw(0x3C4, 0x0F02);
            // One byte covers eight pixels starting at a multiple of 8. A release at x 300 falls
            // in byte 37 and lights columns 296 to 303, and one at x 16 lights 16 to 23.
            pc::pokeb(pc::FarPtr{0xA000, uint16_t(y * 40 + x / 8)}, 0xFF);
            pc::machine().log.add("painted " + std::to_string(x) + " " + std::to_string(y));
        }
        pc::dos_delay(5);
    }
}

void poll_then_power_off() {
    pc::REGS q{};
    q.x.ax = 0x0006;
    pc::int86(0x33, &q, &q);
    pc::power_off(0);
}

using testsupport::Png;
using testsupport::read_png;

// A missing file gives an empty vector, so callers must check for that before they use back().
std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    return lines;
}

// Binary mode keeps PNG bytes intact. A missing file reads as an empty string, so two missing
// files would compare equal unless the caller checks for emptiness first.
std::string read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class Headless : public TempDir {
protected:
    // Runs entry headless with a script of text (none when empty) and a log.
    int run(void (*entry)(), const std::string& script, const std::string& log, const char* timeout = "20") {
        // C: is the test's own temporary folder, which also holds the script, the shots and the
        // logs. The default timeout of 20 seconds is a backstop for a run that would otherwise not
        // end.
        std::vector<std::string> args = {"--headless", "--drive", "C=" + dir_.string(), "--log", log,
                                         "--timeout", timeout};
        if (!script.empty()) {
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the options and the runner get to read it.
            std::ofstream(path("script.txt")) << script;
            args.push_back("--script");
            args.push_back(path("script.txt"));
        }
        host::Settings s;
        std::string error;
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns int.
        EXPECT_EQ(parse(args, &s, &error), host::Parsed::Run) << error;
        return host::run(s, entry);
    }
};

TEST_F(Headless, ScriptDrivesTheProgramAndShotsShowTheDisplay) {
    // Only releases paint, so the drag must leave no mark at its start or along its way, just at
    // its end, 300,150. The first shot is taken before the drag and must show the click alone.
    std::string script = "click 16 10\n"
                         "frames 2\n"
                         "shot " + path("one.png") + "\n"
                         "drag 100 50 300 150 4\n"
                         "shot " + path("two.png") + "\n";
    EXPECT_EQ(run(paint_releases, script, path("log.txt")), host::kStatusScriptEnded);

    Png one, two;
    ASSERT_TRUE(read_png(path("one.png"), &one));
    ASSERT_TRUE(read_png(path("two.png"), &two));
    ASSERT_EQ(one.width, 320u);
    ASSERT_EQ(one.height, 200u);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // These are the whole bytes that paint_releases fills: 16 / 8 = 2 gives columns 16 to
            // 23, and 300 / 8 = 37 gives 296 to 303. The screen is not cleared in between, so the
            // second shot shows both.
            bool first = y == 10 && x >= 16 && x < 24;
            bool second = y == 150 && x >= 296 && x < 304;
            ASSERT_EQ(one.lit(x, y), first) << x << "," << y;
            ASSERT_EQ(two.lit(x, y), first || second) << x << "," << y;
        }

    std::vector<std::string> log = read_lines(path("log.txt"));
    ASSERT_FALSE(log.empty());
    EXPECT_NE(std::find(log.begin(), log.end(), "painted 16 10"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "painted 300 150"), log.end());
    // The last log line tells how the run ended. The tests below look there for the other endings.
    EXPECT_EQ(log.back(), "stop script");
}

TEST_F(Headless, IdenticalRunsGiveIdenticalShotsAndLogs) {
    // The two scripts differ only in the name of the shot. As the logs must match byte for byte,
    // neither that name nor anything that varies from run to run may appear in them.
    auto script = [&](const char* shot) {
        return "move 40 40\npress\nwait 3\nrelease\nframes 5\nclick 200 100\nshot " + path(shot) + "\n";
    };
    EXPECT_EQ(run(paint_releases, script("a.png"), path("a.log")), host::kStatusScriptEnded);
    EXPECT_EQ(run(paint_releases, script("b.png"), path("b.log")), host::kStatusScriptEnded);
    EXPECT_FALSE(read_all(path("a.png")).empty());
    EXPECT_EQ(read_all(path("a.png")), read_all(path("b.png")));
    EXPECT_FALSE(read_all(path("a.log")).empty());
    EXPECT_EQ(read_all(path("a.log")), read_all(path("b.log")));
}

TEST_F(Headless, TheProgramsOwnEndGivesItsReturnCode) {
    // The program powers off while the script still has its wait to get through, so the result is
    // the program's own code 0 and not the script-ended status.
    EXPECT_EQ(run(poll_then_power_off, "wait 100\n", path("log.txt")), 0);
    std::vector<std::string> log = read_lines(path("log.txt"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "exit 0");
}

TEST_F(Headless, TimeoutEndsARunThatGoesOn) {
    // Without a script, and with a program that loops forever, only the 0.2 second limit can end
    // this run.
    EXPECT_EQ(run(paint_releases, "", path("log.txt"), "0.2"), host::kStatusTimeout);
    std::vector<std::string> log = read_lines(path("log.txt"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "stop timeout");
}

// --- the window -------------------------------------------------------------

SDL_Event key_event(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    // Only the type, the key symbol and the modifiers are filled in. The scancode stays zero, so
    // the translation to PC keys has to work from the symbol.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// The break handler is a plain function without captured state, so its count is kept in a global.
int g_breaks = 0;
int count_break() { return ++g_breaks; }

// The window's input reaches the PC as its mouse and keyboard would deliver
// it. SDL's offscreen driver stands in for a display.
TEST(Window, HostInputReachesThePc) {
    // The last argument 0 keeps a driver that the environment already names. Both variables have
    // to be in place before the window is opened, since SDL reads them when it starts up.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    host::Settings s;
    std::string error;
    ASSERT_EQ(parse({"--scale", "2"}, &s, &error), host::Parsed::Run);
    pc::Machine m(s.config);
    // dos_set_ctrlbreak takes no machine argument and acts on the bound one, so binding comes
    // first.
    pc::bind(&m);
    pc::dos_set_ctrlbreak(count_break);
    host::SdlWindow window(s, nullptr);
    if (!window.open(&error)) GTEST_SKIP() << error;

    // At scale 2 the picture starts 12 window pixels in, past the border.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // This is the second window pixel of PC pixel 100: (213 - 12) / 2 rounds down to 100. The same
    // holds for y, where 113 gives 50.
    motion.motion.x = 12 + 2 * 100 + 1;
    motion.motion.y = 12 + 2 * 50 + 1;
    SDL_PushEvent(&motion);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    // x 651 maps to column 319, but y 500 would map to row 244, below the picture, and has to come
    // out as 199.
    press.button.x = 12 + 2 * 319 + 1;  // the far corner, and past it: held to the screen
    press.button.y = 500;
    SDL_PushEvent(&press);
    // Ctrl-C first: the break empties the key buffer as DOS does.
    SDL_Event ctrl_c = key_event(SDLK_c, KMOD_LCTRL);
    SDL_PushEvent(&ctrl_c);
    SDL_Event text{};
    // Printable characters arrive as text events, not as key presses. One event can carry several,
    // and here "A " must become two separate keys.
    text.type = SDL_TEXTINPUT;
    strcpy(text.text.text, "A ");
    SDL_PushEvent(&text);
    // SDL_PushEvent copies the event into the queue, so passing the address of the loop variable
    // is fine. Shift on its own is included because it must not put a key in the buffer.
    for (SDL_Event e : {key_event(SDLK_RETURN), key_event(SDLK_F10), key_event(SDLK_PAGEDOWN),
                        key_event(SDLK_LSHIFT)})
        SDL_PushEvent(&e);
    window.on_window(m);
    // A press at a new place waits until the program's polls have read the
    // place (two polls: the left button's release counter read twice).
    m.set_frontend(&window);
    for (int poll = 0; poll < 2; ++poll) {
        pc::REGS p{};
        p.x.ax = 0x0006;
        m.mouse.int33(p, nullptr);
    }
    m.set_frontend(nullptr);

    pc::REGS r{};
    r.x.ax = 0x0005;  // right button presses, and where the last one was
    // BX 1 asks for the right button. On return it holds the number of presses since the last
    // query.
    r.x.bx = 1;
    m.mouse.int33(r, nullptr);
    EXPECT_EQ(r.x.bx, 1);
    // The mouse driver's x is in half pixels, so column 319 reads as 638.
    EXPECT_EQ(r.x.cx, 2 * 319);
    EXPECT_EQ(r.x.dx, 199);
    std::vector<uint16_t> keys;
    while (m.keyboard.has_key()) keys.push_back(m.keyboard.pop());
    // Each word has the scan code in its high byte and the character in the low one: 0x1E41 is
    // scan 0x1E with 'A'. F10 and Page Down have character 0. Neither Ctrl-C nor Shift leaves a
    // word.
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x1E41, 0x3920, 0x1C0D, 0x4400, 0x5100}));
    EXPECT_EQ(g_breaks, 1);
    // Unbinds the machine before it goes out of scope, so no later pc call can reach a destroyed
    // object.
    pc::bind(nullptr);
}

// A beep is seen where it is not heard: the window's margin flashes for its
// length, the picture and the program's display memory stay as they were.
// Without sound that is always so; with sound only when asked for.
TEST(Window, BeepsFlashTheMarginWhereTheyAreNotHeard) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    struct Case {
        const char* what;
        bool asked, soundDevice, flashes;
    };
    // The expected flash follows one rule: it was asked for, or there is no sound device.
    const Case cases[] = {
        {"no sound", false, false, true},
        {"asked for, with sound", true, true, true},
        {"with sound", false, true, false},
    };
    // The host's sound as each case has it, put back afterwards.
    struct SoundEnvironment {
        // The optional keeps an unset variable apart from one set to an empty string, so each can
        // be put back exactly as it was.
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        // Sound servers place their sockets in XDG_RUNTIME_DIR, so pointing it at an empty folder
        // hides them. The process id keeps test processes running side by side from sharing the
        // folder.
        fs::path empty = fs::temp_directory_path() / ("stopmo-nosound-" + std::to_string(getpid()));
        SoundEnvironment() {
            for (const char* name : {"SDL_AUDIODRIVER", "XDG_RUNTIME_DIR", "PULSE_SERVER"}) {
                const char* v = getenv(name);
                saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            }
            fs::create_directories(empty);
        }
        // Being a destructor, this also runs when a failed ASSERT or a skip leaves the test early.
        // The error_code overload is used so that failing to delete the folder does not throw from
        // here.
        ~SoundEnvironment() {
            for (const auto& [name, v] : saved)
                if (v)
                    setenv(name.c_str(), v->c_str(), 1);
                else
                    unsetenv(name.c_str());
            std::error_code ec;
            fs::remove_all(empty, ec);
        }
        // SDL's dummy driver stands for a working sound device. For the silent case the choice is
        // left to SDL, with the sound servers hidden from it.
        void set(bool device) {
            unsetenv("PULSE_SERVER");
            setenv("XDG_RUNTIME_DIR", empty.c_str(), 1);
            if (device)
                setenv("SDL_AUDIODRIVER", "dummy", 1);
            else
                unsetenv("SDL_AUDIODRIVER");
        }
    } sound;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound.set(c.soundDevice);
        // A host with a sound card of its own cannot be made silent here.
        if (!c.soundDevice && host::sound_device_present()) continue;
        host::Settings s;
        std::string error;
        std::vector<std::string> args = {"--scale", "2"};
        if (c.asked) args.push_back("--visible-beep");
        ASSERT_EQ(parse(args, &s, &error), host::Parsed::Run);
        pc::Machine m(s.config);
        pc::bind(&m);
        host::SdlWindow window(s, nullptr);
        if (!window.open(&error)) GTEST_SKIP() << error;
        // The window must be attached before the speaker ports are written, or it would not learn
        // of the beep.
        m.set_frontend(&window);
        m.vga.set_mode(0x0D);
        // 8000 bytes are 40 x 200, the visible part of each plane. The offset of 71 per plane
        // gives the planes different contents, so the picture has varied colours and a disturbed
        // row stands out.
        for (uint32_t i = 0; i < 8000; ++i)
            for (int p = 0; p < 4; ++p) m.vga.set_plane_byte(p, i, uint8_t(i * 13 + p * 71));
        // Copies the whole of each plane, not just the visible 8000 bytes, so a write outside the
        // picture is caught as well.
        std::vector<uint8_t> memory;
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < pc::Vga::kPlaneSize; ++i) memory.push_back(m.vga.plane_byte(p, i));
        window.on_present(m);
        SDL_Surface* surface = SDL_GetWindowSurface(window.sdl_window());
        ASSERT_NE(surface, nullptr);
        // The grey helper reads four bytes per pixel, and the row comparison counts the same way.
        ASSERT_EQ(surface->format->BytesPerPixel, 4);
        auto pixels = [&] {
            const auto* p = static_cast<const uint8_t*>(surface->pixels);
            return std::vector<uint8_t>(p, p + size_t(surface->pitch) * size_t(surface->h));
        };
        auto grey = [&](int x, int y) {
            // Rows are stepped by the pitch, since a surface may pad them beyond width x 4. The
            // result is the common level of the three channels, or -1 for a pixel that is not
            // grey.
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
            Uint32 v;
            std::memcpy(&v, row + 4 * x, 4);
            Uint8 r, g, b;
            SDL_GetRGB(v, surface->format, &r, &g, &b);
            return r == g && g == b ? int(r) : -1;
        };
        // At scale 2 the picture starts 12 pixels in; the monitor's border is black.
        const int margin[][2] = {{0, 0}, {11, 200}, {663, 423}, {300, 415}};
        std::vector<uint8_t> before = pixels();
        // The picture is 640 x 400 from 12,12, so it covers columns 12 to 651 and rows 12 to 411.
        // The sampled points lie outside it on all four sides.
        for (auto [x, y] : margin) EXPECT_EQ(grey(x, y), 0) << x << "," << y;

        // The speaker on: channel 2 at 220 Hz, its gate and the speaker's data bit.
        const uint16_t count = uint16_t(1193182 / 220);
        // 0xB6 selects channel 2, low byte then high byte, square wave. The divisor 1193182 / 220
        // is 5423, or 0x152F, so 0x2F has to be sent before 0x15.
        m.out(0x43, 0xB6);
        m.out(0x42, uint8_t(count));
        m.out(0x42, uint8_t(count >> 8));
        // The other bits of the port are kept. The speaker is switched on last, when the divisor
        // is complete.
        m.out(0x61, uint8_t(m.in(0x61) | 3));
        // There is no on_present call since the port write, so switching the speaker on must
        // itself have brought the flash to the surface.
        std::vector<uint8_t> during = pixels();
        for (auto [x, y] : margin) EXPECT_EQ(grey(x, y), c.flashes ? 240 : 0) << x << "," << y;
        for (int y = 12; y < 412; ++y) {
            // Byte offset of the picture's first pixel in this row, past 12 margin pixels of 4
            // bytes. The comparison then spans 640 pixels and leaves out the margin, which may
            // differ.
            size_t at = size_t(y) * size_t(surface->pitch) + 12 * 4;
            ASSERT_TRUE(std::equal(before.begin() + long(at), before.begin() + long(at + 640 * 4), during.begin() + long(at)))
                << "the picture changed in row " << y;
        }
        EXPECT_EQ(m.log.contains("beep shown"), c.flashes);

        // Both speaker bits are cleared. The comparison after this takes in the whole surface, so
        // no trace of the flash may remain.
        m.out(0x61, uint8_t(m.in(0x61) & ~3));
        EXPECT_EQ(pixels(), before) << "the margin is not as it was after the beep";
        std::vector<uint8_t> after;
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < pc::Vga::kPlaneSize; ++i) after.push_back(m.vga.plane_byte(p, i));
        EXPECT_EQ(after, memory) << "display memory changed";
        // The window is declared after the machine and is destroyed first at the end of the pass,
        // so the machine has to let go of it here.
        m.set_frontend(nullptr);
        pc::bind(nullptr);
    }
}

// --- the speaker ------------------------------------------------------------

TEST(Speaker, SoundsAQuietSquareWaveAndFadesOut) {
    host::SdlAudio audio;  // never opened: render alone
    constexpr int kRate = 48000;
    std::vector<float> buf(kRate);
    audio.set_tone(440);
    audio.render(buf.data(), kRate, kRate);
    int crossings = 0;
    float peak = 0;
    for (int i = 1; i < kRate; ++i) {
        // A square wave changes sign twice per period, so one second of 440 Hz gives 880 changes.
        // The tolerance of 2 allows for where the wave starts and ends within the buffer.
        if ((buf[i - 1] < 0) != (buf[i] < 0)) ++crossings;
        peak = std::max(peak, std::fabs(buf[i]));
    }
    EXPECT_NEAR(crossings, 880, 2);
    EXPECT_GT(peak, 0.05f);
    EXPECT_LT(peak, 0.25f);

    // Tone 0 means silence. Only the first 4800 samples are rendered again, and the checks below
    // stay within them.
    audio.set_tone(0);
    audio.render(buf.data(), kRate / 10, kRate);
    EXPECT_NE(buf[0], 0.0f) << "fades rather than clicks off";
    // The fade may last 10 ms, which is 480 samples at this rate. From there on each sample must
    // be exactly zero, not merely quiet.
    for (int i = kRate / 100; i < kRate / 10; ++i) ASSERT_EQ(buf[i], 0.0f) << i;
}

}  // namespace
