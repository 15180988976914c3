// The digitizer card as the program sees it through its ports, and the
// direct back-end that drives it: registers, status bits and field timing
// on the virtual clock, detection, the control word, acquisition of known
// pictures into display planes, and the video sources behind the card.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "digitizer/card/card.h"
#include "digitizer/digitizer.h"
#include "gfx/bitmap.h"
#include "pc/card_signal.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video_source.h"
#include "support/machine_fixture.h"
#include "support/video_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kBase = 0x300;
constexpr uint16_t kGrabPage = 0x2000;  // display offset of page 1
const pc::FarPtr kGrabPageAddress = gfx_page_address(1);

// A flat grey picture; with fail_after, the source goes away after that many.
class FlatSource : public pc::VideoSource {
public:
    explicit FlatSource(uint8_t luma, int fail_after = -1) : luma_(luma), left_(fail_after) {}
    bool signal() override { return !gone_; }
    bool picture(uint64_t, bool, pc::LumaFrame& out) override {
        if (left_ == 0) gone_ = true;
        if (gone_) return false;
        if (left_ > 0) --left_;
        std::fill(out.y.begin(), out.y.end(), luma_);
        return true;
    }

private:
    uint8_t luma_;
    int left_;
    bool gone_ = false;
};

// A folder of its own for each test, gone afterwards.
struct TempFolder {
    fs::path path;
    explicit TempFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("stopmo_card_" + name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

pc::Config card_config(const std::string& camera, uint16_t port = kBase) {
    pc::Config c = testsupport::headless_config();
    c.camera = camera;
    c.card_port = port;
    return c;
}

// The colour a sample becomes with `depth` planes kept.
uint8_t colour_of(uint8_t sample, int depth) { return uint8_t((~sample & 15) >> (4 - depth)); }

// A machine of a test's own, bound while it lives.
struct BoundMachine {
    pc::Machine m;
    explicit BoundMachine(const pc::Config& c) : m(c) {
        pc::bind(&m);
        card_state_init();
    }
    ~BoundMachine() { pc::bind(nullptr); }
};

class CardTest : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        card_state_init();
    }
    // Grabs at `level` and reads the picture into the grab page.
    void grab_into_page(uint8_t level, uint8_t depth) {
        ASSERT_EQ(digitizer_grab(level), 1);
        digitizer_read_planes(kGrabPageAddress, depth);
    }
    uint8_t status() { return pc::inp(kBase); }
};

TEST(CardSignal, FieldAndLinePulsesFollowTheClock) {
    BoundMachine b(card_config("test"));
    // Each status read is one microsecond of bus time.
    std::vector<uint64_t> field_edges, line_edges;
    std::vector<uint8_t> parities;
    uint8_t last = pc::inp(kBase);
    for (int reads = 0; reads < 100000 && field_edges.size() < 2; ++reads) {
        uint8_t s = pc::inp(kBase);
        uint64_t t = b.m.clock.now_us();
        if ((s & 1) && !(last & 1)) {
            field_edges.push_back(t);
            parities.push_back(s & 4);
        }
        if ((s & 2) && !(last & 2) && field_edges.size() == 1) line_edges.push_back(t - field_edges[0]);
        last = s;
    }
    ASSERT_EQ(field_edges.size(), 2u);
    EXPECT_EQ(field_edges[1] - field_edges[0], pc::card_signal::kFieldUs);
    EXPECT_NE(parities[0], parities[1]);
    // Half-line pulses until 480 us into the field, whole lines after.
    ASSERT_GT(line_edges.size(), 300u);
    EXPECT_EQ(line_edges[1] - line_edges[0], 32u);
    auto first_full = std::find_if(line_edges.begin(), line_edges.end(), [](uint64_t t) { return t > 480; });
    ASSERT_NE(first_full, line_edges.end());
    EXPECT_EQ(*(first_full + 1) - *first_full, 64u);
}

TEST_F(CardTest, RegistersAndSerialWord) {
    for (uint8_t i = 0; i < 14; ++i) {
        pc::outp(kBase, i);
        pc::outp(kBase + 1, uint8_t(0x40 + i));
    }
    for (int i = 0; i < 14; ++i) EXPECT_EQ(m.card.timing(i), 0x40 + i) << i;
    for (uint16_t p : {2, 3, 7, 12, 15}) EXPECT_EQ(pc::inp(uint16_t(kBase + p)), 0xFF) << p;

    // Least significant bit first, one clock edge a bit; each variant takes
    // the word only with its own level on bit 0.
    auto shift = [](uint16_t word, uint8_t base) {
        for (int i = 0; i < 16; ++i) {
            uint8_t v = uint8_t(base | ((word >> i) & 1 ? 0x20 : 0));
            pc::outp(kBase + 8, v);
            pc::outp(kBase + 8, uint8_t(v | 0x10));
        }
    };
    shift(0x4A5C, 0x0E);
    EXPECT_EQ(m.card.control_word(), 0x4A5C);
    EXPECT_EQ(status() & 0x80, 0);
    m.card.set_variant(true);
    shift(0x1234, 0x0E);
    EXPECT_EQ(m.card.control_word(), 0x4A5C);
    shift(0x1234, 0x0F);
    EXPECT_EQ(m.card.control_word(), 0x1234);
    EXPECT_EQ(status() & 0x80, 0x80);
}

TEST(CardPorts, NoCardAnswersAsAnEmptyBus) {
    BoundMachine b(card_config("none"));
    for (uint16_t p = 0; p < 16; ++p) EXPECT_EQ(pc::inp(uint16_t(kBase + p)), 0xFF);
    EXPECT_EQ(card_detect(), 0);
    EXPECT_EQ(digitizer_make_ready(), 4);
}

TEST(CardDetect, FindsTheCardAtEachBasePort) {
    for (uint16_t port : {0x200, 0x210, 0x300, 0x310}) {
        BoundMachine b(card_config("test", port));
        EXPECT_EQ(card_detect(), port);
        EXPECT_EQ(card_variant, 0);
        EXPECT_TRUE(b.m.interrupts());
    }
}

TEST_F(CardTest, EmptyPortsFailTheProbeAtOnce) {
    card_port = 0x200;
    uint64_t t0 = m.clock.now_us();
    EXPECT_EQ(card_pulse_check(), -1);
    EXPECT_LT(m.clock.now_us() - t0, 100u);
    EXPECT_EQ(card_detect(), kBase);
}

TEST_F(CardTest, VariantOneCardGrabsTheOddFieldWithItsOwnSync) {
    m.card.set_variant(true);
    ASSERT_EQ(card_detect(), kBase);
    EXPECT_EQ(card_variant, 1);
    for (int i = 0; i < 4; ++i) {
        m.clock.spin(7000 * uint64_t(i));  // start anywhere in a field
        ASSERT_EQ(digitizer_grab(uint8_t(3 + i)), 1);
        // The acquisition ends in the field it began in, after a parity-4 pulse.
        EXPECT_EQ(m.clock.now_us() / pc::card_signal::kFieldUs % 2, 1u);
        EXPECT_EQ(m.card.control_word(), card_control_word);
    }
}

TEST_F(CardTest, ControlWordCarriesTheLevel) {
    struct Case {
        uint8_t level;
        uint16_t word;
    };
    ASSERT_EQ(card_detect(), kBase);
    for (Case c : {Case{0, 0x4F0F}, Case{7, 0x487F}, Case{15, 0x40FF}}) {
        ASSERT_EQ(digitizer_grab(c.level), 1);
        EXPECT_EQ(card_control_word, c.word);
        EXPECT_EQ(m.card.control_word(), c.word);
        EXPECT_EQ(card_control, 0x0E);
        EXPECT_EQ(pc::inp(0x61) & 1, 0) << "the timer gate stays on";
        EXPECT_TRUE(m.interrupts());
    }
}

TEST_F(CardTest, InputSelector) {
    uint64_t t0 = m.clock.now_us();
    EXPECT_EQ(card_grab(4, 0, 0, 7, 8, 0), 2);
    EXPECT_EQ(m.clock.now_us(), t0);
    EXPECT_EQ(m.card.timing(0), 0);
    EXPECT_EQ(card_control_word, 0x4777);
    // Nothing is plugged into input 1: no pulses, the grab runs out.
    EXPECT_EQ(card_grab(1, 0, 0, 7, 8, 0), 0);
    EXPECT_TRUE(m.interrupts());
}

TEST_F(CardTest, KnownPictureIntoOneTwoAndThreePlanes) {
    TempFolder dir("planes");
    // 16 x 10 pixels, each a 20 x 20 block of the picture; grey steps of 17
    // make every sample value appear in every row.
    auto grey = [](int x, int y) { return uint8_t((x + y) % 16 * 17); };
    ASSERT_TRUE(testsupport::write_grey_png(dir.file("steps.png"), 16, 10, grey));
    std::string why;
    m.card.set_source(pc::make_image_source(dir.file("steps.png"), &why));
    ASSERT_EQ(digitizer_make_ready(), kDigitizerReady) << why;
    for (int depth = 1; depth <= 3; ++depth) {
        fill_display(0xFF);
        grab_into_page(7, uint8_t(depth));
        uint8_t untouched = uint8_t(0x0F & ~((1 << depth) - 1));
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                uint8_t sample = uint8_t(grey(x / 20, y / 20) >> 4);
                wrong += pixel(kGrabPage, x, y) != (colour_of(sample, depth) | untouched);
            }
        EXPECT_EQ(wrong, 0) << "depth " << depth;
        EXPECT_EQ(pixel(kGrabPage, 0, 0), 0x0F) << "black is the highest colour";
        EXPECT_TRUE(at_rest());
    }
}

// A program held up between the field pulse and its trigger (a window on a
// busy host) gets the picture a prompt one gets, row for row.
TEST_F(CardTest, ALateTriggerStillGivesTheWholePictureRowForRow) {
    TempFolder dir("late");
    // Each row its own grey, so that a picture one row off shows.
    auto grey = [](int x, int y) { return uint8_t((y * 5 + x / 40) % 256); };
    ASSERT_TRUE(testsupport::write_grey_png(dir.file("rows.png"), 320, 200, grey));
    std::string why;
    m.card.set_source(pc::make_image_source(dir.file("rows.png"), &why));
    ASSERT_EQ(card_detect(), kBase) << why;
    auto planes = [&] {
        std::vector<uint8_t> v;
        for (int p = 0; p < 3; ++p)
            for (uint32_t off = kGrabPage; off < kGrabPage + 8000u; ++off) v.push_back(m.vga.plane_byte(p, off));
        return v;
    };
    fill_display(0xFF);
    grab_into_page(7, 3);
    const std::vector<uint8_t> prompt = planes();
    // The same acquisition by hand, its trigger coming late by `late` us
    // after the first whole-line pulse of a field.
    for (uint64_t late : {0u, 64u * 3, 64u * 40, 12000u}) {
        fill_display(0xFF);
        uint64_t now = m.clock.now_us();
        uint64_t next_field = pc::card_signal::field_start(now) + pc::card_signal::kFieldUs;
        // The narrow line timing the read-out changed (registers 0 and 1).
        for (uint8_t reg : {0, 1}) {
            pc::outp(kBase, reg);
            pc::outp(kBase + 1, reg ? 0x28 : 0x32);
        }
        m.clock.spin(next_field + 512 + late - now);
        pc::outp(kBase, 4);
        pc::outp(kBase + 1, 2);
        pc::outp(kBase + 8, uint8_t(card_control | 1));
        while (status() & 0x40) {
        }
        pc::outp(kBase, 4);
        pc::outp(kBase + 1, 0x23);
        pc::outp(kBase + 8, card_control);
        card_read_planes(kGrabPageAddress, 3);
        std::vector<uint8_t> got = planes();
        size_t first = 0;
        while (first < got.size() && got[first] == prompt[first]) ++first;
        EXPECT_EQ(first, got.size()) << "trigger " << late << " us late: first difference in row "
                                     << first % 8000 / 40 << " of plane " << first / 8000;
    }
}

TEST_F(CardTest, LevelMovesTheBlackLevel) {
    m.card.set_source(std::make_unique<FlatSource>(128));
    ASSERT_EQ(card_detect(), kBase);
    struct Case {
        uint8_t level, sample;
    };
    for (Case c : {Case{0, 15}, Case{6, 9}, Case{7, 8}, Case{8, 7}, Case{15, 0}}) {
        grab_into_page(c.level, 3);
        EXPECT_EQ(pixel(kGrabPage, 160, 100) & 7, colour_of(c.sample, 3)) << "level " << int(c.level);
    }
}

TEST_F(CardTest, SourceThatGoesAwayLeavesNoSignal) {
    // Detection takes two pictures, the first grab the third.
    m.card.set_source(std::make_unique<FlatSource>(200, 3));
    ASSERT_EQ(card_detect(), kBase);
    EXPECT_EQ(digitizer_grab(7), 1);
    EXPECT_EQ(digitizer_grab(7), 0);
    EXPECT_TRUE(m.interrupts());
    for (int i = 0; i < 25000; ++i) ASSERT_EQ(status() & 0x07, 0);
    EXPECT_EQ(card_detect(), 0);
}

// A source that cannot tell why it has no picture still has the card say
// something: every refusal has a reason on the console.
TEST_F(CardTest, ARefusalIsSaidEvenWhenTheSourceCannotTellWhy) {
    m.card.set_source(std::make_unique<FlatSource>(200, 0));
    EXPECT_EQ(card_detect(), 0);
    EXPECT_EQ(m.card.notices(), std::vector<std::string>{"no video signal: test: the source gave no picture"});
}

TEST(CardSource, MissingFileIsNoSignal) {
    BoundMachine b(card_config("/nonexistent/picture.png"));
    for (int i = 0; i < 25000; ++i) ASSERT_EQ(pc::inp(kBase) & 0x07, 0);
    EXPECT_EQ(digitizer_make_ready(), 4);
    EXPECT_EQ(card_grab(0, 0, 0, 7, 8, 0), 0);
    bool logged = false;
    for (const std::string& line : b.m.log.lines()) logged |= line.rfind("card no signal: ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST(CardSource, TestSceneMovesEachSecondAndRepeatsExactly) {
    auto a = pc::make_test_scene(), b = pc::make_test_scene();
    pc::LumaFrame f1, f2, f3, f4;
    ASSERT_TRUE(a->picture(1200000, true, f1));
    ASSERT_TRUE(b->picture(1900000, true, f2));
    ASSERT_TRUE(a->picture(2100000, true, f3));
    EXPECT_EQ(f1.y, f2.y) << "within one second the scene holds still";
    size_t changed = 0;
    for (size_t i = 0; i < f1.y.size(); ++i) changed += f1.y[i] != f3.y[i];
    EXPECT_GT(changed, 50u);
    EXPECT_LT(changed, f1.y.size() / 20) << "a little, not a new picture";
    ASSERT_TRUE(b->picture(2100000, false, f4));
    EXPECT_EQ(f3.y, f4.y);

    // Through two machines: the same grabs give the same display memory.
    std::vector<uint8_t> shown[2];
    for (auto& planes : shown) {
        BoundMachine bm(card_config("test"));
        ASSERT_EQ(card_detect(), kBase);
        ASSERT_EQ(digitizer_grab(7), 1);
        digitizer_read_planes(kGrabPageAddress, 3);
        for (int p = 0; p < 3; ++p)
            for (uint32_t off = kGrabPage; off < kGrabPage + 8000u; ++off) planes.push_back(bm.m.vga.plane_byte(p, off));
    }
    EXPECT_EQ(shown[0], shown[1]);
}

TEST(CardSource, FolderGivesOnePictureAGrabInNameOrder) {
    TempFolder dir("folder");
    ASSERT_TRUE(testsupport::write_grey_png(dir.file("b.png"), 4, 4, [](int, int) { return uint8_t(0); }));
    ASSERT_TRUE(testsupport::write_grey_png(dir.file("a.png"), 4, 4, [](int, int) { return uint8_t(255); }));
    std::ofstream(dir.file("notes.txt")) << "not a picture";
    BoundMachine b(card_config(dir.path.string()));
    ASSERT_EQ(card_detect(), kBase) << "detection only looks: a.png stays next";
    for (uint8_t expected : {0, 1, 0, 1}) {  // a (white), b (black), round again
        ASSERT_EQ(digitizer_grab(7), 1);
        digitizer_read_planes(kGrabPageAddress, 1);
        EXPECT_EQ(b.m.vga.plane_byte(0, kGrabPage + 4020), expected ? 0xFF : 0x00);
    }
}

// A source that stops giving pictures says why on the console, not only in
// the log: the user in a window sees only the alert.
TEST(CardSource, AFolderWhosePicturesAreGoneSaysSo) {
    TempFolder dir("vanishing");
    ASSERT_TRUE(testsupport::write_grey_png(dir.file("a.png"), 4, 4, [](int, int) { return uint8_t(128); }));
    BoundMachine b(card_config(dir.path.string()));
    ASSERT_EQ(card_detect(), kBase);
    ASSERT_EQ(digitizer_grab(7), 1);
    fs::remove(dir.file("a.png"));
    EXPECT_EQ(digitizer_grab(7), 0);
    ASSERT_EQ(b.m.card.notices().size(), 1u);
    EXPECT_EQ(b.m.card.notices()[0].rfind("no video signal: " + dir.path.string() + ": no picture in it can be shown", 0),
              0u)
        << b.m.card.notices()[0];
}

TEST(CardSource, StillPictureThroughFfmpeg) {
    TempFolder dir("pgm");
    // The name is taken as it stands, not as a numbered sequence.
    ASSERT_TRUE(testsupport::write_flat_pgm(dir.file("grey%03d.pgm"), 40, 25, 96));
    std::string why;
    auto source = pc::open_video_source(dir.file("grey%03d.pgm"), &why);
    ASSERT_TRUE(source->signal()) << why;
    pc::LumaFrame f;
    ASSERT_TRUE(source->picture(0, true, f));
    EXPECT_EQ(f.at(0, 0), 96);
    EXPECT_EQ(f.at(319, 199), 96);
}

TEST(CardSource, VideoFileShowsThePictureOfTheMoment) {
    TempFolder dir("video");
    std::string path = dir.file("steps.mkv");
    if (!testsupport::write_grey_video(path, {32, 128, 224})) GTEST_SKIP() << "no lossless video encoder";
    std::string why;
    auto source = pc::open_video_source(path, &why);
    ASSERT_TRUE(source->signal()) << why;
    struct Case {
        uint64_t t_us;
        int luma;
    };
    // One picture a second, round again after the third.
    for (Case c : {Case{500000, 32}, Case{1500000, 128}, Case{2500000, 224}, Case{3500000, 32},
                   Case{4200000, 128}, Case{1100000, 128}}) {
        pc::LumaFrame f;
        ASSERT_TRUE(source->picture(c.t_us, true, f)) << c.t_us;
        EXPECT_NEAR(f.at(160, 100), c.luma, 1) << c.t_us;
    }
}

}  // namespace
