// The digitizer driver file and the back-end that far-calls it: the shipped
// image's parameter block and mode table, loading it (and refusing files
// that are not a driver), grabs through the driver that give the same
// picture as the card driven directly, settings checked against the mode,
// and the processor's bound on a driver that never returns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "digitizer/card/card.h"
#include "digitizer/driver/driver.h"
#include "gfx/bitmap.h"
#include "pc/frontend.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "shell/main_entries.h"
#include "shell/main_layout.h"
#include "support/machine_fixture.h"
#include "support/main_screen_boxes.h"
#include "ui/gadget.h"

namespace fs = std::filesystem;
using namespace driver_block;

namespace {

const fs::path kShippedDriver = fs::path(STOPMO_BINARY_DIR) / "generated" / "k_card.drv";
const pc::FarPtr kPage = gfx_page_address(1);
constexpr uint16_t kPageOffset = 0x2000;

std::vector<uint8_t> shipped_image() {
    std::ifstream in(kShippedDriver, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
uint16_t word_at(const std::vector<uint8_t>& image, size_t offset) {
    return uint16_t(image.at(offset) | image.at(offset + 1) << 8);
}
void put_word(std::vector<uint8_t>& image, size_t offset, uint16_t v) {
    image.at(offset) = uint8_t(v);
    image.at(offset + 1) = uint8_t(v >> 8);
}

// A picture with detail in both directions, so a line or a column out of
// place shows.
class PatternSource : public pc::VideoSource {
public:
    bool signal() override { return true; }
    bool picture(uint64_t, bool, pc::LumaFrame& out) override {
        for (int y = 0; y < pc::LumaFrame::kHeight; ++y)
            for (int x = 0; x < pc::LumaFrame::kWidth; ++x)
                out.y[size_t(y) * pc::LumaFrame::kWidth + size_t(x)] = uint8_t((x * 7 + y * 3 + (x ^ y)) & 0xFF);
        return true;
    }
};

fs::path folder() { return fs::temp_directory_path() / ("stopmo_driver_" + std::to_string(::getpid())); }

pc::Config config(uint32_t conv_kb = 65536, const std::string& camera = "test") {
    pc::Config c = testsupport::headless_config();
    c.drives['C'] = folder().string();
    c.conv_kb = conv_kb;
    c.camera = camera;
    return c;
}

// Drive C: in a folder of the test's own, with the program's state fresh.
class DriverTest : public testsupport::MachineTest {
protected:
    explicit DriverTest(pc::Config c = config()) : MachineTest(c) {}
    void SetUp() override {
        fs::remove_all(folder());
        fs::create_directories(folder());
        MachineTest::SetUp();
        m.card.set_source(std::make_unique<PatternSource>());
        driver_state_init();
        card_state_init();
    }
    void TearDown() override {
        MachineTest::TearDown();
        fs::remove_all(folder());
    }
    void write_driver(const std::vector<uint8_t>& bytes) {
        std::ofstream out(folder() / "K_CARD.DRV", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<uint8_t> page_colours() {
        std::vector<uint8_t> c;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) c.push_back(pixel(kPageOffset, x, y));
        return c;
    }
    void ready_shipped_driver() {
        write_driver(shipped_image());
        ASSERT_EQ(load_driver(), 1);
        ASSERT_EQ(driver_setup(kDriverMode), 0);
        ASSERT_EQ(driver_alloc_buffer(), 1);
    }
};

TEST(DriverImage, BlockAndModeTableLieWhereTheProgramReadsThem) {
    std::vector<uint8_t> image = shipped_image();
    ASSERT_GE(image.size(), 368u);
    EXPECT_LT(image.size() + 16, 0x10000u);
    EXPECT_EQ(image[0], 0xE9) << "the first byte is the entry";
    EXPECT_EQ(word_at(image, kFlags), 0);
    EXPECT_EQ(word_at(image, kDepth), 3);
    EXPECT_EQ(word_at(image, kSettingA), 7);
    EXPECT_EQ(word_at(image, kSettingB), 12);
    struct Mode {
        uint16_t mode, width, height, planes;
    };
    for (Mode md : {Mode{0, 512, 400, 1}, Mode{1, 512, 400, 3}}) {
        size_t rec = kModeTable + kModeSize * md.mode;
        EXPECT_NE(word_at(image, rec + kModeEndMark), 0xFFFF) << md.mode;
        EXPECT_EQ(word_at(image, rec + kModeWidth), md.width) << md.mode;
        EXPECT_EQ(word_at(image, rec + kModeHeight), md.height) << md.mode;
        EXPECT_EQ(word_at(image, rec + kModePlanes), md.planes) << md.mode;
        for (uint16_t max : {kModeMaxA, kModeMaxB, kModeMaxC, kModeMaxD})
            EXPECT_EQ(word_at(image, rec + max), 15) << md.mode << " at " << max;
    }
    EXPECT_EQ(word_at(image, kModeTable + kModeSize * 2), 0xFFFF) << "the table ends after mode 1";
}

TEST_F(DriverTest, LoadsOnAParagraphAndMarksTheImageLoaded) {
    write_driver(shipped_image());
    ASSERT_EQ(load_driver(), 1);
    EXPECT_EQ(driverImage.off, 0);
    EXPECT_GE(driverImage.linear(), pc::Cpu::kArenaStart);
    EXPECT_EQ(pc::peekw(driverImage + kFlags), kFlagLoaded);
    EXPECT_EQ(pc::peekb(driverImage), 0xE9);
}

TEST_F(DriverTest, FilesThatAreNoDriverAreNotLoaded) {
    struct Case {
        const char* what;
        size_t size;  // 0: no file at all
    };
    for (Case c : {Case{"missing", 0}, Case{"shorter than the block", 40}, Case{"too long for a segment", 65530}}) {
        fs::remove(folder() / "K_CARD.DRV");
        if (c.size) write_driver(std::vector<uint8_t>(c.size, 0x90));
        driver_state_init();
        EXPECT_EQ(load_driver(), 0) << c.what;
        EXPECT_TRUE(driverImage.is_null()) << c.what;
    }
}

TEST_F(DriverTest, ModesTheTableDoesNotHaveAreRefused) {
    struct Case {
        const char* what;
        size_t end_mark_mode;  // -1 in this mode's record
        size_t size;           // the file cut to this length; 0: whole
    };
    for (Case c : {Case{"end at mode 0", 0, 0}, Case{"end at mode 1", 1, 0}, Case{"table cut short", 9, 200}}) {
        std::vector<uint8_t> image = shipped_image();
        if (c.end_mark_mode < 2) put_word(image, kModeTable + kModeSize * c.end_mark_mode, 0xFFFF);
        if (c.size) image.resize(c.size);
        write_driver(image);
        driver_state_init();
        ASSERT_EQ(load_driver(), 1) << c.what;
        EXPECT_EQ(driver_setup(kDriverMode), 1) << c.what;
        EXPECT_EQ(pc::peekw(driverImage + kPlaneParas), 0) << c.what;
    }
}

TEST_F(DriverTest, SetupGivesThePlaneSizeAndTheBufferItsBoundary) {
    ready_shipped_driver();
    EXPECT_EQ(pc::peekw(driverImage + kPlaneParas), 64 * 400 / 16);
    EXPECT_EQ(pc::peekw(driverImage + kBuffer), driverBuffer.off);
    EXPECT_EQ(pc::peekw(driverImage + kBuffer + 2), driverBuffer.seg);
    EXPECT_EQ(driverBuffer.linear() % 16, 0u);
    EXPECT_GE(driverBuffer.linear(), driverImage.linear() + 64);
    driver_free_buffer();
    EXPECT_TRUE(driverBuffer.is_null());
}

TEST_F(DriverTest, SettingsAboveTheModesMaximumStopAtTheirNumber) {
    ready_shipped_driver();
    struct Case {
        int16_t a, b, c, d, e;
        int result;
    };
    for (Case c : {Case{3, 12, -1, -1, 2, 0}, Case{16, 12, -1, -1, 2, 2}, Case{5, 16, -1, -1, 2, 3},
                   Case{5, 12, 16, -1, 2, 4}, Case{5, 12, -1, 16, 2, 5}, Case{5, 12, -1, -1, 4, 6}})
        EXPECT_EQ(driver_settings(c.a, c.b, c.c, c.d, c.e, 0), c.result) << c.a << " " << c.e;
    // The last call wrote the settings before the depth, and left the depth.
    EXPECT_EQ(pc::peekw(driverImage + kSettingA), 5);
    EXPECT_EQ(pc::peekw(driverImage + kDepth), 2);
    driver_settings(-1, -1, -1, -1, -1, 1);
    EXPECT_EQ(pc::peekw(driverImage + kFlags), kFlagLoaded | kFlagField);
    driver_settings(-1, -1, -1, -1, -1, 0);
    EXPECT_EQ(pc::peekw(driverImage + kFlags), kFlagLoaded);
}

// The same source through the card's ports and through the driver.
TEST_F(DriverTest, GrabThroughTheDriverMatchesTheCardDrivenDirectly) {
    ASSERT_NE(card_detect(), 0);
    ready_shipped_driver();
    for (uint8_t level : {7, 3}) {
        for (uint8_t depth : {1, 2, 3}) {
            fill_display(0);
            ASSERT_EQ(card_grab(0, 0, 0, level, uint16_t(15 - level), 0), 1);
            card_read_planes(kPage, depth);
            std::vector<uint8_t> direct = page_colours();

            fill_display(0);
            ASSERT_EQ(driver_settings(level, 12, -1, -1, depth, 0), 0);
            ASSERT_EQ(driver_grab(), 0) << int(level) << "/" << int(depth);
            EXPECT_EQ(pc::peekw(driverImage + kFlags) & kFlagTaken, kFlagTaken);
            EXPECT_EQ(driverDepth, depth);
            // The mode's 400 rows: every line of the card given twice.
            const uint8_t* buffer = pc::host_ptr(driverBuffer);
            const uint32_t planeBytes = uint32_t(pc::peekw(driverImage + kPlaneParas)) * 16;
            for (uint32_t p = 0; p < depth; ++p)
                for (uint32_t row = 0; row < driverHeight; row += 2) {
                    const uint8_t* even = buffer + p * planeBytes + row * 64u;
                    ASSERT_TRUE(std::equal(even, even + 64, even + 64)) << "plane " << p << ", row " << row;
                }
            driver_read_planes(kPage);
            EXPECT_TRUE(at_rest());
            ASSERT_EQ(page_colours(), direct) << "level " << int(level) << ", depth " << int(depth);
        }
    }
    // Not a flat picture: the comparison saw detail.
    std::vector<uint8_t> last = page_colours();
    EXPECT_NE(std::count(last.begin(), last.end(), last[0]), std::ptrdiff_t(last.size()));
}

// The conversion on a buffer of our own: which source rows and planes land
// where, and which pixels of a byte are kept. Every source byte holds only
// pixels that are dropped (0x49) except one row of one plane, whose bytes
// hold only kept ones (0xB6); the display is white (0xFF) but where that
// row lands, black (0x00).
TEST_F(DriverTest, ConversionTakesEveryOtherRowFromTheMiddleAndFivePixelsOfEight) {
    struct Case {
        uint16_t height, depth, plane, row;
        int shownPlane, shownRow;  // -1: nowhere
    };
    for (Case c : {Case{400, 1, 0, 0, 0, 0}, Case{400, 1, 0, 1, -1, -1}, Case{400, 1, 0, 398, 0, 199},
                   Case{480, 1, 0, 40, 0, 0}, Case{480, 1, 0, 0, -1, -1}, Case{480, 1, 0, 438, 0, 199},
                   Case{400, 2, 0, 0, 1, 0}, Case{400, 3, 2, 10, 0, 5}, Case{400, 3, 1, 10, 1, 5}}) {
        uint32_t planeBytes = 64u * c.height;
        pc::FarPtr raw = pc::conv_alloc(planeBytes * c.depth);
        ASSERT_FALSE(raw.is_null());
        uint8_t* buf = pc::host_ptr(raw);
        std::fill(buf, buf + planeBytes * c.depth, uint8_t(0x49));
        std::fill_n(buf + planeBytes * c.plane + 64u * c.row, 64, uint8_t(0xB6));
        driverBuffer = raw;
        driverWidth = 512;
        driverHeight = c.height;
        driverDepth = c.depth;
        fill_display(0x5A);
        driver_read_planes(kPage);
        EXPECT_TRUE(at_rest());
        int wrong = 0;
        for (int p = 0; p < c.depth; ++p)
            for (int y = 0; y < 200; ++y)
                for (int i = 0; i < 40; ++i) {
                    uint8_t want = p == c.shownPlane && y == c.shownRow ? 0x00 : 0xFF;
                    wrong += m.vga.plane_byte(p, uint32_t(kPageOffset + y * 40 + i)) != want;
                }
        EXPECT_EQ(wrong, 0) << c.height << " rows, plane " << c.plane << " row " << c.row;
        pc::conv_free(raw);
    }
}

// A driver that claims a picture and rewrites, as it grabs, one word of its
// image: the picture's depth or the mode's width or height. What the buffer
// sized at set-up cannot hold, or the display cannot take, is no picture.
TEST_F(DriverTest, PictureGeometryTheBufferCannotHoldIsAFailedGrab) {
    constexpr uint16_t kMode1 = kModeTable + kModeSize * kDriverMode;
    struct Case {
        const char* what;
        uint16_t offset, value;
        int result;
    };
    for (Case c : {Case{"depth 3", kDepth, 3, 0}, Case{"depth 0", kDepth, 0, 23}, Case{"depth 4", kDepth, 4, 23},
                   Case{"depth 40", kDepth, 40, 23}, Case{"depth 65535", kDepth, 65535, 23},
                   Case{"height 399", kMode1 + kModeHeight, 399, 23},
                   Case{"height 401", kMode1 + kModeHeight, 401, 23},
                   Case{"height 65535", kMode1 + kModeHeight, 65535, 23},
                   Case{"width 504", kMode1 + kModeWidth, 504, 23},
                   Case{"width 4096", kMode1 + kModeWidth, 4096, 23}}) {
        std::vector<uint8_t> image = shipped_image();
        // cmp word [50], 2; jne to the retf; or word [62], 2; mov word [offset], value; retf
        const std::vector<uint8_t> code = {0x83, 0x3E, 0x32, 0x00, 0x02, 0x75, 0x10, 0x83, 0x0E, 0x3E, 0x00, 0x02,
                                           0xC7, 0x06, uint8_t(c.offset), uint8_t(c.offset >> 8), uint8_t(c.value),
                                           uint8_t(c.value >> 8), 0x90, 0x90, 0x90, 0x90, 0x90, 0xCB};
        std::copy(code.begin(), code.end(), image.begin());
        write_driver(image);
        driver_state_init();
        ASSERT_EQ(load_driver(), 1) << c.what;
        ASSERT_EQ(driver_setup(kDriverMode), 0) << c.what;
        ASSERT_EQ(driver_alloc_buffer(), 1) << c.what;
        EXPECT_EQ(driver_grab(), c.result) << c.what;
        if (c.result == 0) driver_read_planes(kPage);
        driver_free_buffer();
    }
}

class DriverWithoutCard : public DriverTest {
protected:
    DriverWithoutCard() : DriverTest(config(65536, "none")) {}
};

TEST_F(DriverWithoutCard, GrabWithoutACardReportsNoPicture) {
    ready_shipped_driver();
    EXPECT_EQ(driver_grab(), 23);
    EXPECT_EQ(pc::peekw(driverImage + kFlags) & kFlagTaken, 0);
}

class DriverLowMemory : public DriverTest {
protected:
    DriverLowMemory() : DriverTest(config(16)) {}
};

TEST_F(DriverLowMemory, TheImageLoadsButTheBufferIsRefused) {
    write_driver(shipped_image());
    ASSERT_EQ(load_driver(), 1);
    ASSERT_EQ(driver_setup(kDriverMode), 0);
    EXPECT_EQ(driver_alloc_buffer(), 0);
}

TEST_F(DriverTest, NoMemoryForTheImageIsNoDriver) {
    write_driver(shipped_image());
    pc::Config c = config(1);
    pc::Machine small(c);
    pc::bind(&small);
    driver_state_init();
    EXPECT_EQ(load_driver(), 0);
    EXPECT_TRUE(driverImage.is_null());
    pc::bind(&m);
}

// A driver that never comes back: its call is ended by the instruction
// bound, and the grab reports no picture.
TEST_F(DriverTest, ARunawayDriverIsStoppedAndItsGrabFails) {
    std::vector<uint8_t> image(256, 0);
    image[0] = 0xEB;  // jmp to itself
    image[1] = 0xFE;
    put_word(image, kFlags, kFlagTaken);  // what it claims is not believed
    write_driver(image);
    ASSERT_EQ(load_driver(), 1);
    EXPECT_FALSE(m.cpu.far_call(driverImage, 100000));
    EXPECT_EQ(driver_grab(), 23);
    EXPECT_TRUE(m.log.contains("driver call failed"));
}

TEST_F(DriverTest, CallsReachThePortsAndComeBackWithTheStackAsItWas) {
    // mov al, 0xB0; out 0x43, al; in al, 0x61; mov [0x10], al; retf
    const std::vector<uint8_t> code = {0xB0, 0xB0, 0xE6, 0x43, 0xE4, 0x61, 0xA2, 0x10, 0x00, 0xCB};
    pc::FarPtr at = m.cpu.alloc(64);
    ASSERT_FALSE(at.is_null());
    std::copy(code.begin(), code.end(), pc::host_ptr(at));
    pc::outp(0x61, 0x03);
    EXPECT_TRUE(m.cpu.far_call(at));
    EXPECT_EQ(pc::peekb(at + 0x10), pc::inp(0x61));
    EXPECT_TRUE(m.cpu.far_call(at)) << "a second call starts afresh";

    const std::vector<uint8_t> trap = {0xCD, 0x21, 0xCB};  // a DOS call from inside the driver
    std::copy(trap.begin(), trap.end(), pc::host_ptr(at));
    EXPECT_FALSE(m.cpu.far_call(at));
    m.cpu.free(at);
}

// Routines that no driver may be: each call ends as failed, within its
// bounds, and the processor goes on to run a sound routine afterwards.
TEST_F(DriverTest, HostileRoutinesEndTheirCallAndTheNextCallRuns) {
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
    };
    const Case cases[] = {
        {"far jump with a register operand", {0xFF, 0xE8}},
        {"far call with a register operand", {0xFF, 0xD8}},
        {"an undefined opcode", {0x0F, 0x0B}},
        // mov byte [cs:6], 0x90; nop (rewritten each time); jmp to the start
        {"a loop that rewrites its next instruction", {0x2E, 0xC6, 0x06, 0x06, 0x00, 0x90, 0x90, 0xEB, 0xF7}},
        {"a loop of port reads", {0xF3, 0x6D, 0xEB, 0xFC}},  // rep insw; jmp to the start
        {"a DOS call", {0xCD, 0x21, 0xCB}},
        {"a breakpoint", {0xCC, 0xCB}},
        {"a division by zero", {0x31, 0xC0, 0xF6, 0xF0, 0xCB}},
        {"a halt", {0xF4, 0xCB}},
        {"descriptor tables loaded", {0x0F, 0x01, 0x16, 0x00, 0x00, 0xCB}},
        {"protected mode switched on", {0x0F, 0x20, 0xC0, 0x0C, 0x01, 0x0F, 0x22, 0xC0, 0xCB}},
        {"a model-specific register read", {0x0F, 0x32, 0xCB}},
        {"a processor query", {0x0F, 0xA2, 0xCB}},
        {"a stack pushed round its segment", {0x31, 0xE4, 0x50, 0xCB}},  // xor sp, sp; push ax
        {"a return past the caller's frame", {0x58, 0x58, 0x58, 0xCB}},
        {"a return somewhere else", {0x6A, 0x00, 0x6A, 0x00, 0xCB}},  // push 0; push 0; retf
    };
    pc::FarPtr at = m.cpu.alloc(64);
    ASSERT_FALSE(at.is_null());
    const std::vector<uint8_t> sound = {0xB8, 0x34, 0x12, 0xA3, 0x20, 0x00, 0xCB};  // mov [0x20], 0x1234; retf
    for (const Case& c : cases) {
        size_t logged = m.log.lines().size();
        std::fill_n(pc::host_ptr(at), 64, uint8_t(0));
        std::copy(c.code.begin(), c.code.end(), pc::host_ptr(at));
        EXPECT_FALSE(m.cpu.far_call(at, 1'000'000)) << c.what;
        ASSERT_EQ(m.log.lines().size(), logged + 1) << c.what;
        EXPECT_EQ(m.log.lines().back(), "driver call failed") << c.what;
        EXPECT_TRUE(m.interrupts()) << c.what;
        std::copy(sound.begin(), sound.end(), pc::host_ptr(at));
        EXPECT_TRUE(m.cpu.far_call(at)) << "after " << c.what;
        EXPECT_EQ(pc::peekw(at + 0x20), 0x1234) << "after " << c.what;
    }
    m.cpu.free(at);
}

// The capture gadget refused at start answers with its own alert, not with
// the one of a digitizer that is asked and does not answer.
class RefusedCapture : public testsupport::MainScreenBoxesTest<> {
protected:
    struct NoSignal : pc::VideoSource {
        bool signal() override { return false; }
        bool picture(uint64_t, bool, pc::LumaFrame&) override { return false; }
    };
    void SetUp() override {
        MainScreenBoxesTest::SetUp();
        m.card.set_source(std::make_unique<NoSignal>());
    }
};

TEST_F(RefusedCapture, TheDisabledGadgetShowsTheNoDriverAlert) {
    Gadget* capture = main_gadget(kCaptureGadgetId);
    capture->flags = uint16_t(capture->flags | kGadgetDisabled);
    main_enter_capture(capture);
    capture->flags = uint16_t(capture->flags & ~kGadgetDisabled);
    EXPECT_TRUE(m.log.contains("alert 3"));
    EXPECT_FALSE(m.log.contains("alert 4"));
    EXPECT_EQ(m.card.control_word(), 0x4777) << "the digitizer was not asked";
}

// A machine whose every port access is an interrupt window shown to the
// front-end, bound while it lives.
struct WindowedMachine {
    pc::Machine m{[] {
        pc::Config c = testsupport::headless_config();
        c.port_windows = true;
        return c;
    }()};
    explicit WindowedMachine(pc::Frontend* frontend) {
        m.set_frontend(frontend);
        pc::bind(&m);
    }
    ~WindowedMachine() {
        m.set_frontend(nullptr);
        pc::bind(nullptr);
    }
};

// Interrupt windows counted while a driver runs with its flag off and on.
TEST(DriverCpu, InterruptWindowsFollowTheDriversInterruptFlag) {
    struct Counter : pc::Frontend {
        int windows = 0;
        void on_window(pc::Machine&) override { ++windows; }
    } counter;
    WindowedMachine w(&counter);
    pc::Machine& m = w.m;
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
        int windows;
    };
    // cli / sti, then in al, 0x61 three times, retf
    for (const Case& k : {Case{"cli", {0xFA, 0xE4, 0x61, 0xE4, 0x61, 0xE4, 0x61, 0xCB}, 0},
                          Case{"sti", {0xFB, 0xE4, 0x61, 0xE4, 0x61, 0xE4, 0x61, 0xCB}, 3}}) {
        pc::FarPtr at = m.cpu.alloc(16);
        std::copy(k.code.begin(), k.code.end(), pc::host_ptr(at));
        counter.windows = 0;
        EXPECT_TRUE(m.cpu.far_call(at)) << k.what;
        EXPECT_EQ(counter.windows, k.windows) << k.what;
        EXPECT_TRUE(m.interrupts()) << k.what << ": the program's flag is as it was";
        m.cpu.free(at);
    }
}

// Code that runs off the end of its segment goes on at its start, as the
// processor fetches it: a division split across the end is looked at there
// too, and still ends the call instead of the host.
TEST_F(DriverTest, AnInstructionAcrossTheSegmentsEndIsTheOneThatRuns) {
    pc::FarPtr block = m.cpu.alloc(0x10010);
    ASSERT_FALSE(block.is_null());
    ASSERT_EQ(block.off, 0);
    // mov dx, 0x8000; xor ax, ax; mov bx, -1; nop; idiv bx (F7 at FFFF, FB at 0000); retf
    const std::vector<uint8_t> tail = {0xBA, 0x00, 0x80, 0x31, 0xC0, 0xBB, 0xFF, 0xFF, 0x90, 0xF7};
    const std::vector<uint8_t> head = {0xFB, 0xCB};
    const pc::FarPtr entry{block.seg, uint16_t(0x10000 - tail.size())};
    std::copy(tail.begin(), tail.end(), pc::host_ptr(entry));
    std::copy(head.begin(), head.end(), pc::host_ptr(block));
    pc::host_ptr(block)[0x10000] = 0xD8;  // what lies past the segment: not part of it
    EXPECT_FALSE(m.cpu.far_call(entry));
    // With a divisor the quotient fits, the same split instruction runs.
    pc::host_ptr(entry)[1] = 0x00;  // dx = 0
    pc::host_ptr(entry)[2] = 0x00;
    pc::host_ptr(entry)[6] = 0x02;  // bx = 2
    pc::host_ptr(entry)[7] = 0x00;
    EXPECT_TRUE(m.cpu.far_call(entry));
    m.cpu.free(block);
}

// Every form of IN and OUT a driver may use reaches the machine's bus, one
// access a byte, and reads what the machine answers: no port of the host's
// is ever touched. The machine's sequencer holds its map mask at 0x0F and
// no device answers port 0x80, which reads 0xFF.
TEST(DriverCpu, EveryPortAccessGoesToTheMachinesBus) {
    struct Counter : pc::Frontend {
        int windows = 0;
        void on_window(pc::Machine&) override { ++windows; }
    } counter;
    WindowedMachine w(&counter);
    pc::Machine& m = w.m;
    pc::outp(0x3C4, 0x02);
    pc::outp(0x3C5, 0x0F);
    struct Case {
        const char* what;
        std::vector<uint8_t> code;  // leaves what it read at [0x40]
        int accesses;
        uint32_t read;
    };
    // ba 80 00: mov dx, 0x80; bf 40 00: mov di, 0x40; b9 nn 00: mov cx, n; a2/a3 40 00: mov [0x40], al/ax
    const Case cases[] = {
        {"in al, imm", {0xE4, 0x80, 0xA2, 0x40, 0x00, 0xCB}, 1, 0xFF},
        {"in ax, dx", {0xBA, 0x80, 0x00, 0xED, 0xA3, 0x40, 0x00, 0xCB}, 2, 0xFFFF},
        {"in eax, dx", {0xBA, 0x80, 0x00, 0x66, 0xED, 0x66, 0xA3, 0x40, 0x00, 0xCB}, 4, 0xFFFFFFFF},
        {"in al, dx on the sequencer", {0xBA, 0xC5, 0x03, 0xEC, 0xA2, 0x40, 0x00, 0xCB}, 1, 0x0F},
        {"out imm, al", {0xE6, 0x80, 0xCB}, 1, 0},
        {"out dx, ax", {0xBA, 0x80, 0x00, 0xEF, 0xCB}, 2, 0},
        {"rep insb", {0xBA, 0x80, 0x00, 0xBF, 0x40, 0x00, 0xB9, 0x03, 0x00, 0xF3, 0x6C, 0xCB}, 3, 0xFFFFFF},
        {"rep insw", {0xBA, 0x80, 0x00, 0xBF, 0x40, 0x00, 0xB9, 0x02, 0x00, 0xF3, 0x6D, 0xCB}, 4, 0xFFFFFFFF},
        {"rep outsw", {0xBA, 0x80, 0x00, 0xBE, 0x40, 0x00, 0xB9, 0x02, 0x00, 0xF3, 0x6F, 0xCB}, 4, 0},
    };
    for (const Case& c : cases) {
        pc::FarPtr at = m.cpu.alloc(128);
        std::fill_n(pc::host_ptr(at), 128, uint8_t(0));
        std::copy(c.code.begin(), c.code.end(), pc::host_ptr(at));
        counter.windows = 0;
        ASSERT_TRUE(m.cpu.far_call(at)) << c.what;
        EXPECT_EQ(counter.windows, c.accesses) << c.what;
        uint32_t got = pc::peekw(at + 0x40) | uint32_t(pc::peekw(at + 0x42)) << 16;
        EXPECT_EQ(got, c.read) << c.what;
        m.cpu.free(at);
    }
}

// The front-end ending the run at an interrupt window inside a driver's
// call: the end reaches the caller, as from any other port access.
// The front-end ending the run (the window closed) inside a driver's call:
// at a port access, and in a driver that loops without touching a port,
// between the slices the processor runs. The end reaches the caller, and
// the program's interrupt flag is as it was.
TEST(DriverCpu, ARunEndedInsideACallEndsTheCaller) {
    struct Ender : pc::Frontend {
        void on_window(pc::Machine&) override { throw pc::Halt{5}; }
    } ender;
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
    };
    for (const Case& c : {Case{"at a port", {0xE4, 0x61, 0xCB}},  // in al, 0x61; retf
                          Case{"in a loop", {0xEB, 0xFE}}}) {     // jmp to itself
        WindowedMachine w(&ender);
        pc::Machine& m = w.m;
        pc::FarPtr at = m.cpu.alloc(16);
        std::copy(c.code.begin(), c.code.end(), pc::host_ptr(at));
        try {
            m.cpu.far_call(at);
            ADD_FAILURE() << c.what << ": the call went on";
        } catch (const pc::Halt& h) {
            EXPECT_EQ(h.code, 5) << c.what;
        }
        EXPECT_TRUE(m.interrupts()) << c.what;
    }
}

}  // namespace
