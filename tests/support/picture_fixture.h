// A headless PC whose drive C: is a fresh temporary folder holding copies of
// the picture fixtures, with helpers for the test pattern they carry.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "iff/picture.h"
#include "shell/geometry.h"
#include "shell/program_stages.h"
#include "support/machine_fixture.h"
#include "ui/input.h"
#include "ui/pointer.h"

namespace testsupport {

using Bytes = std::vector<uint8_t>;

inline std::filesystem::path fixture_folder() {
    return std::filesystem::path(STOPMO_SOURCE_DIR) / "tests" / "fixtures" / "ilbm";
}

inline std::filesystem::path fresh_drive_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& ch : name)
        if (ch == '/') ch = '_';
    auto folder = std::filesystem::temp_directory_path() / ("stopmo_pictures_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& e : std::filesystem::directory_iterator(fixture_folder()))
        if (e.path().extension() == ".pic") std::filesystem::copy_file(e.path(), folder / e.path().filename());
    return folder;
}

inline pc::Config drive_config(const std::filesystem::path& folder) {
    pc::Config c = headless_config();
    c.drives['C'] = folder.string();
    return c;
}

inline Bytes file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The fixtures' pattern (tests/fixtures/ilbm/make_fixtures.py).
inline uint8_t pattern_colour(int x, int y) { return uint8_t(x < 16 ? (x + y) & 7 : ((x >> 5) + (y >> 3)) & 7); }

class PictureTest : public MachineTest {
protected:
    PictureTest() : PictureTest(fresh_drive_folder()) {}
    explicit PictureTest(const std::filesystem::path& folder) : MachineTest(drive_config(folder)), drive(folder) {}

    void SetUp() override {
        MachineTest::SetUp();
        // Nothing an earlier run of the whole program left behind (its
        // windows, among them the alert's) reaches these tests.
        program_power_on();
        geometry_init();
        picture_header_init();
        // The pointer on show, as the program has it once the mouse is found.
        ptr_init();
        ASSERT_EQ(input_init(), 1);
    }
    void TearDown() override {
        MachineTest::TearDown();
        std::filesystem::remove_all(drive);
    }

    // Display memory set from outside the program: the pointer on show is
    // taken away and put back round it, as it would be round a drawing.
    void fill_display(uint8_t v) {
        ptr_hide();
        MachineTest::fill_display(v);
        ptr_show();
    }

    static constexpr uint16_t kPageBase = 0x4000;  // display page 2
    BitMap page{40, 200, 0, 3, 0, {pc::FarPtr{0xA400, 0}}};

    // Rows [from, to) of the page whose planes 0-2 differ from the pattern.
    int rows_off_pattern(int from, int to) const {
        int bad = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < 320; ++x)
                if ((pixel(kPageBase, x, y) & 7) != pattern_colour(x, y)) {
                    ++bad;
                    break;
                }
        return bad;
    }
    // Bytes of plane p in [from, to) of the page's offsets that are not v.
    int bytes_not(int p, uint32_t from, uint32_t to, uint8_t v) const {
        int n = 0;
        for (uint32_t off = from; off < to; ++off) n += m.vga.plane_byte(p, kPageBase + off) != v;
        return n;
    }
    // The alerts logged since the last mark_log().
    std::vector<std::string> alerts() const {
        std::vector<std::string> a;
        const auto& lines = m.log.lines();
        for (size_t i = logMark; i < lines.size(); ++i)
            if (lines[i].rfind("alert ", 0) == 0) a.push_back(lines[i]);
        return a;
    }
    void mark_log() { logMark = m.log.lines().size(); }
    static bool pointer_shown() { return ptr_state().hideCount == 0; }

    std::filesystem::path drive;
    size_t logMark = 0;
};

}  // namespace testsupport
