// Movies on disk: the folder and its file names, loading a whole movie with
// every frame read once, saving only the frames in use, a disk that fills
// up, and whole round trips with frames in expanded and in ordinary memory.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ems/ems.h"
#include "files/requester_state.h"
#include "gfx/storage.h"
#include "gfx/vmem.h"
#include "iff/picture.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/movie_folder.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "movie/working_palette.h"
#include "paint/editor_buffers.h"
#include "pc/machine.h"
#include "shell/geometry.h"
#include "shell/list_display.h"
#include "shell/main_layout.h"
#include "shell/exit.h"
#include "shell/main_window.h"
#include "shell/palettes.h"
#include "shell/program_stages.h"
#include "support/file_size_limit.h"
#include "support/machine_fixture.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void put_file(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Frame f's picture: stripes that move with the number, colour 0 included.
uint8_t frame_colour(int f, int x, int y) { return uint8_t((x / 8 + y / 5 + f) & 7); }
uint8_t background_colour(int x, int y) { return uint8_t((x / 40 + y / 25) & 7); }

pc::Config movie_config(const fs::path& folder, int emsPages) {
    pc::Config c = testsupport::headless_config();
    c.drives['C'] = folder.string();
    c.ems_pages = emsPages;
    return c;
}

fs::path fresh_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("stopmo_movie_") + info->test_suite_name() + "_" + info->name() + "_" +
                       std::to_string(::getpid());
    std::replace(name.begin(), name.end(), '/', '_');
    fs::path p = fs::temp_directory_path() / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// The program's state as start-up leaves it, with the movie TEST chosen in
// the root of drive C: and its folder made.
class MovieFolder : public testsupport::MachineTest {
protected:
    explicit MovieFolder(int emsPages = 2048) : MovieFolder(fresh_folder(), emsPages) {}
    MovieFolder(const fs::path& folder, int emsPages) : MachineTest(movie_config(folder, emsPages)), drive(folder) {}

    void SetUp() override {
        MachineTest::SetUp();
        program_power_on();
        startup_input();
        // The frame store without the frame screen and the panels: alerts
        // find no strip to open in and return at once.
        ASSERT_EQ(frame_store_init(), 1);
        startup_picture_defaults();
        startup_main_window();
        main_screen_draw();
        startup_editor();
        ems_init();
        startup_requester();
        requester_files_mode = 0;
        std::strcpy(requesterState->drive, "C:");
        choose("", "TEST");
    }
    void TearDown() override {
        frames_free_all();
        exposureSheet.count = 0;
        exit_release(exit_level);
        MachineTest::TearDown();
        fs::remove_all(drive);
    }

    // The movie `name` chosen in `directory`, its folder made, as the
    // load/save gadget leaves things before it loads or saves.
    void choose(const char* directory, const char* name) {
        std::strcpy(requesterState->directory, directory);
        std::strcpy(requesterState->name, name);
        std::string folder = std::string("C:\\") + directory + (*directory ? "\\" : "") + name + ".SXM";
        pc::dos_mkdir(folder.c_str());
        ASSERT_EQ(movie_folder_enter(requesterState, exposureSheet.moviePath), 1);
    }
    fs::path folder() const { return drive / "TEST.SXM"; }
    // Loading and saving TEST as the load/save gadget does: the folder is
    // entered afresh each time (reading a sheet forgets the movie's path).
    uint16_t load() {
        choose("", "TEST");
        return movie_load();
    }
    uint16_t save() {
        choose("", "TEST");
        return movie_save();
    }

    void draw(const BitMap& page, uint8_t (*colour)(int, int, int), int f) {
        uint16_t base = uint16_t((page.planes[0].seg - 0xA000) << 4);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) set_pixel(base, x, y, colour(f, x, y));
    }
    // Frame f made as the capture screen makes one, exposed `times` times at the end of the sheet.
    void add_frame(uint16_t f, int times = 1) {
        draw(framePages[0], frame_colour, f);
        StorageMethod* s = storage_new(frameSize + planeSize);
        ASSERT_NE(s, nullptr);
        FrameRecord& r = frameTable[f];
        r.method = s;
        r.data = s->buffer;
        r.mask = r.data ? reinterpret_cast<uintptr_t>(r.data + frameSize) : kMaskInPair;
        r.size = s->store(&framePages[0], &r.data, frameSize, &r.mask, s->page);
        for (int i = 0; i < times; ++i) exposureSheet.entries[exposureSheet.count++] = f;
        r.useCount = uint16_t(r.useCount + times);
        exposureSheet.highestFrame = std::max(exposureSheet.highestFrame, f);
    }
    void set_background() {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                for (int p = 0; p < 3; ++p) {
                    uint8_t& b = backgroundBuffer[8000 * p + y * 40 + x / 8];
                    uint8_t bit = uint8_t(0x80 >> (x % 8));
                    b = background_colour(x, y) >> p & 1 ? uint8_t(b | bit) : uint8_t(b & ~bit);
                }
    }
    // The movie in memory forgotten, as the clear gadget leaves it.
    void forget_movie() {
        frames_free_all();
        exposureSheet.count = exposureSheet.top = exposureSheet.row = 0;
        std::memset(backgroundBuffer, 0, frameSize);
        working_palette_init();
    }
    // Pixels of frame f, shown alone on frame page 3, unlike its picture.
    int frame_pixels_off(uint16_t f) {
        const FrameRecord& r = frameTable[f];
        if (!r.method) return -1;
        r.method->showAlone(&framePages[3], const_cast<uint8_t**>(&r.data), r.method->page);
        uint16_t base = uint16_t((framePages[3].planes[0].seg - 0xA000) << 4);
        int bad = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) bad += (pixel(base, x, y) & 7) != frame_colour(f, x, y);
        return bad;
    }
    int background_pixels_off() const {
        int bad = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                int c = 0;
                for (int p = 0; p < 3; ++p) c |= (backgroundBuffer[8000 * p + y * 40 + x / 8] >> (7 - x % 8) & 1) << p;
                bad += c != background_colour(x, y);
            }
        return bad;
    }
    static bool background_cleared() {
        return std::all_of(backgroundBuffer, backgroundBuffer + frameSize, [](uint8_t b) { return b == 0; });
    }
    std::vector<uint16_t> sheet_entries() const {
        return std::vector<uint16_t>(exposureSheet.entries, exposureSheet.entries + exposureSheet.count);
    }
    // The movie in memory forgotten and a sheet of these entries on disk.
    void write_sheet(std::initializer_list<uint16_t> entries) {
        forget_movie();
        uint16_t n = 0;
        for (uint16_t e : entries) exposureSheet.entries[n++] = e;
        exposureSheet.count = n;
        ASSERT_EQ(sheet_write(exposureSheet.moviePath), 1);
        exposureSheet.count = 0;
        for (auto& e : exposureSheet.entries) e = 0;
    }
    // Alerts logged since the last mark, and pictures opened for reading.
    std::vector<std::string> alerts() const { return lines_starting("alert "); }
    int opens_of(const std::string& file) const {
        int n = 0;
        for (const std::string& l : lines_starting("open "))
            if (l.find(file + " r") != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines_starting(const std::string& word) const {
        std::vector<std::string> out;
        const auto& lines = m.log.lines();
        for (size_t i = logMark; i < lines.size(); ++i)
            if (lines[i].rfind(word, 0) == 0) out.push_back(lines[i]);
        return out;
    }
    void mark_log() { logMark = m.log.lines().size(); }

    // A movie of frames 1, 2 and 3 (2 exposed twice) with a background,
    // saved into TEST.SXM.
    void save_three_frames() {
        add_frame(1);
        add_frame(2, 2);
        add_frame(3);
        set_background();
        ASSERT_EQ(save(), 0);
    }

    fs::path drive;
    size_t logMark = 0;
};

class MovieRoundTrip : public MovieFolder, public ::testing::WithParamInterface<int> {
protected:
    MovieRoundTrip() : MovieFolder(GetParam()) {}
};

TEST_P(MovieRoundTrip, SavedMovieLoadsBackWithItsPixelsAndColours) {
    for (int i = 0; i < 16; ++i)
        workingPalette[i] = PaletteEntry{uint8_t(4 * i), uint8_t(63 - i), uint8_t(i * 3 % 64), 0};
    const std::vector<PaletteEntry> saved(workingPalette, workingPalette + 16);
    save_three_frames();
    EXPECT_EQ(frameTable[1].data == nullptr, GetParam() > 0);

    forget_movie();
    mark_log();
    ASSERT_EQ(load(), 1);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(sheet_entries(), (std::vector<uint16_t>{1, 2, 2, 3}));
    EXPECT_EQ(frameTable[2].useCount, 2);
    for (uint16_t f = 1; f <= 3; ++f) {
        EXPECT_EQ(frameTable[f].useCount, f == 2 ? 2 : 1);
        EXPECT_EQ(frameTable[f].size, frameSize);
        EXPECT_EQ(frame_pixels_off(f), 0) << "frame " << f;
    }
    EXPECT_EQ(background_pixels_off(), 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(workingPalette[i].red, saved[i].red) << i;
        EXPECT_EQ(workingPalette[i].green, saved[i].green) << i;
        EXPECT_EQ(workingPalette[i].blue, saved[i].blue) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Memory, MovieRoundTrip, ::testing::Values(2048, 0),
                         [](const auto& info) { return info.param ? "ExpandedMemory" : "OrdinaryMemory"; });

TEST_F(MovieFolder, FilesOnDiskAreNamedAfterTheMovieInUpperCase) {
    for (uint16_t f : {1, 12}) add_frame(f);
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(names_in(folder()), (std::set<std::string>{"TEST.XSH", "TEST.BKG", "TEST1.PIC", "TEST12.PIC"}));
    EXPECT_STREQ(exposureSheet.moviePath, "C:\\TEST.SXM\\TEST");
    // A saved picture is ours: the form type says so.
    Bytes pic = file_bytes(folder() / "TEST12.PIC");
    ASSERT_GE(pic.size(), 12u);
    EXPECT_EQ(std::string(pic.begin() + 8, pic.begin() + 12), "STPX");
}

TEST_F(MovieFolder, FolderIsEnteredFromTheRequestersFields) {
    struct Case {
        const char* directory;
        const char* name;
        int files;
        int result;
        const char* after;  // the directory field afterwards
        const char* path;   // moviePath
    };
    const std::string deep(54, 'D');  // with "\MOVIE.SXM" one more than the field holds
    const Case cases[] = {
        {"", "TEST", 0, 1, "TEST.SXM", "C:\\TEST.SXM\\TEST"},
        {"ONE\\TWO", "CAT", 0, 1, "ONE\\TWO\\CAT.SXM", "C:\\ONE\\TWO\\CAT.SXM\\CAT"},
        {"CLIPS", "BIRDS", 1, 1, "CLIPS", "C:\\CLIPS\\BIRDS"},
        // Refused: the movie's path stays as it was.
        {deep.c_str(), "MOVIE", 0, 0, deep.c_str(), "unchanged"},
        {"ONE\\TWO\\THREE\\FOUR\\FIVE\\SIX\\SEVEN\\EIGHT\\NINE", "ABCDEF", 0, 0,
         "ONE\\TWO\\THREE\\FOUR\\FIVE\\SIX\\SEVEN\\EIGHT\\NINE", "unchanged"},
    };
    fs::create_directories(drive / "ONE" / "TWO");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        requester_files_mode = int16_t(c.files);
        std::strcpy(requesterState->directory, c.directory);
        std::strcpy(requesterState->name, c.name);
        std::strcpy(exposureSheet.moviePath, "unchanged");
        EXPECT_EQ(movie_folder_enter(requesterState, exposureSheet.moviePath), c.result);
        EXPECT_STREQ(requesterState->directory, c.after);
        EXPECT_STREQ(exposureSheet.moviePath, c.path);
        if (!c.files) {
            EXPECT_STREQ(returnDirectory, c.directory);
        }
    }
    requester_files_mode = 0;
    // The directory the requester showed becomes the current one.
    for (const char* shown : {"ONE\\TWO", ""}) {
        std::strcpy(requesterState->directory, shown);
        movie_folder_enter(requesterState, exposureSheet.moviePath);
        char here[64];
        pc::dos_getcurdir(0, here);
        EXPECT_STREQ(here, shown);
    }
}

TEST_F(MovieFolder, NewFilterEmptiesTheNameAndListsAgain) {
    std::strcpy(requesterState->filter, ".XSH");
    requesterState->flags = kListingComplete;
    EXPECT_EQ(requester_set_filter(".XSH"), 1);
    EXPECT_STREQ(requesterState->name, "TEST");
    EXPECT_EQ(requesterState->flags, kListingComplete);
    EXPECT_EQ(requester_set_filter(".CLP"), 1);
    EXPECT_STREQ(requesterState->filter, ".CLP");
    EXPECT_STREQ(requesterState->name, "");
    EXPECT_EQ(requesterState->flags, 0);
}

TEST_F(MovieFolder, FrameExposedFiveTimesIsReadOnce) {
    save_three_frames();
    write_sheet({3, 3, 3, 3, 3});
    forget_movie();
    mark_log();
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(sheet_entries(), (std::vector<uint16_t>{3, 3, 3, 3, 3}));
    EXPECT_EQ(frameTable[3].useCount, 5);
    EXPECT_EQ(opens_of("TEST3.PIC"), 2);  // its header, then its pixels
    EXPECT_EQ(frameTable[1].useCount, 0);
}

TEST_F(MovieFolder, MissingFrameEndsTheMovieBeforeIt) {
    save_three_frames();
    write_sheet({1, 2, 1, 2, 4, 1, 3});
    forget_movie();
    mark_log();
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"alert 9"}));
    EXPECT_EQ(sheet_entries(), (std::vector<uint16_t>{1, 2, 1, 2}));
    EXPECT_EQ(exposureSheet.entries[4], 0);
    EXPECT_EQ(frameTable[1].useCount, 2);
    EXPECT_EQ(frameTable[2].useCount, 2);
    EXPECT_EQ(frameTable[3].useCount, 0);
    EXPECT_EQ(frame_pixels_off(2), 0);
}

TEST_F(MovieFolder, PicturesOfTheWrongShapeAreRefused) {
    struct Case {
        const char* file;
        size_t offset;  // into the BMHD: width, height, planes
        uint8_t value;
        const char* alert;
        uint16_t result;
        size_t loaded;
    };
    const Case cases[] = {
        {"TEST2.PIC", 20, 0x00, "alert 11", 0, 1},  // width 64
        {"TEST2.PIC", 23, 199, "alert 11", 0, 1},   // one row short
        {"TEST2.PIC", 28, 2, "alert 12", 0, 1},     // two planes
        {"TEST.BKG", 23, 199, "alert 11", 1, 4},    // the frames load without it
        {"TEST.BKG", 28, 4, "alert 12", 1, 4},
    };
    save_three_frames();
    const Bytes good2 = file_bytes(folder() / "TEST2.PIC");
    const Bytes goodBkg = file_bytes(folder() / "TEST.BKG");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " byte " + std::to_string(c.offset));
        put_file(folder() / "TEST2.PIC", good2);
        put_file(folder() / "TEST.BKG", goodBkg);
        Bytes bad = file_bytes(folder() / c.file);
        bad[c.offset] = c.value;
        put_file(folder() / c.file, bad);
        forget_movie();
        set_background();  // what a refused background must not leave behind
        mark_log();
        EXPECT_EQ(load(), c.result);
        EXPECT_EQ(alerts(), (std::vector<std::string>{c.alert}));
        EXPECT_EQ(exposureSheet.count, c.loaded);
        if (std::string(c.file) == "TEST.BKG") {
            EXPECT_TRUE(background_cleared());
        }
    }
}

TEST_F(MovieFolder, MissingBackgroundIsReportedAndTheFramesStillLoad) {
    save_three_frames();
    fs::remove(folder() / "TEST.BKG");
    forget_movie();
    set_background();
    mark_log();
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"alert 9"}));
    EXPECT_EQ(exposureSheet.count, 4);
    EXPECT_TRUE(background_cleared());
}

// A movie of a background alone loads as one, over a movie in hand: the
// old frames and the old background go, the new background and its colours
// come; without its picture the background is left blank, and the
// terminal is told which picture that was.
TEST_F(MovieFolder, SheetWithoutEntriesLoadsItsBackgroundAlone) {
    for (int i = 8; i < 16; ++i) workingPalette[i] = PaletteEntry{uint8_t(4 * i), uint8_t(63 - i), uint8_t(3 * i), 0};
    const std::vector<PaletteEntry> saved(workingPalette + 8, workingPalette + 16);
    set_background();
    ASSERT_EQ(save(), 0);
    for (bool withPicture : {true, false}) {
        SCOPED_TRACE(withPicture ? "with its background" : "without it");
        if (!withPicture) fs::remove(folder() / "TEST.BKG");
        forget_movie();
        add_frame(1, 2);
        std::memset(backgroundBuffer, 0x5A, frameSize);
        mark_log();
        // A background that cannot be read is told but does not fail the load.
        EXPECT_EQ(load(), 1);
        EXPECT_EQ(exposureSheet.count, 0);
        EXPECT_EQ(frameTable[1].useCount, 0);
        if (withPicture) {
            EXPECT_TRUE(alerts().empty());
            EXPECT_EQ(background_pixels_off(), 0);
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(workingPalette[8 + i].red, saved[size_t(i)].red) << i;
                EXPECT_EQ(workingPalette[8 + i].blue, saved[size_t(i)].blue) << i;
            }
        } else {
            EXPECT_EQ(alerts(), (std::vector<std::string>{"alert 9"}));
            EXPECT_TRUE(background_cleared());
            std::string host = fs::canonical(drive).string() + "/TEST.SXM/TEST.BKG";
            EXPECT_EQ(lines_starting("notice "),
                      (std::vector<std::string>{"notice TEST.BKG is missing: C:\\TEST.SXM\\TEST.BKG, on the host " +
                                                host + " (\"Picture not found.\"); the background is left blank"}));
        }
    }
}

TEST_F(MovieFolder, SheetCutShortKeepsItsEntriesWithTheirFrames) {
    save_three_frames();
    // Five entries announced, three on disk.
    write_sheet({1, 2, 3, 1, 2});
    Bytes xsh = file_bytes(folder() / "TEST.XSH");
    xsh.resize(116 + 3 * 7);
    put_file(folder() / "TEST.XSH", xsh);
    forget_movie();
    mark_log();
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"alert 13"}));
    EXPECT_EQ(sheet_entries(), (std::vector<uint16_t>{1, 2, 3}));
    for (uint16_t f = 1; f <= 3; ++f) {
        EXPECT_EQ(frameTable[f].useCount, 1);
        EXPECT_EQ(frame_pixels_off(f), 0) << "frame " << f;
    }
}

TEST_F(MovieFolder, MissingSheetLeavesTheMovieInMemory) {
    add_frame(5, 2);
    std::strcpy(exposureSheet.moviePath, "C:\\TEST.SXM\\OTHER");
    mark_log();
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"alert 8"}));
    EXPECT_EQ(sheet_entries(), (std::vector<uint16_t>{5, 5}));
    EXPECT_EQ(frameTable[5].useCount, 2);
}

TEST_F(MovieFolder, SavingWritesOnlyFramesInUseAndLeavesOldFilesAlone) {
    add_frame(1);
    add_frame(3);
    frameTable[2].useCount = 0;  // its last exposure deleted
    exposureSheet.highestFrame = 3;
    put_file(folder() / "TEST7.PIC", Bytes{'o', 'l', 'd'});
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(names_in(folder()), (std::set<std::string>{"TEST.XSH", "TEST.BKG", "TEST1.PIC", "TEST3.PIC", "TEST7.PIC"}));
    EXPECT_EQ(file_bytes(folder() / "TEST7.PIC"), (Bytes{'o', 'l', 'd'}));
}

TEST_F(MovieFolder, SavingAgainOverwritesTheFolder) {
    save_three_frames();
    const Bytes frame1 = file_bytes(folder() / "TEST1.PIC");
    const Bytes background = file_bytes(folder() / "TEST.BKG");
    // Frame 1 now shows frame 3's picture; one exposure more of frame 3.
    frameTable[1].method->showAlone(&framePages[0], &frameTable[3].data, frameTable[3].method->page);
    frameTable[1].method->store(&framePages[0], &frameTable[1].data, frameSize, &frameTable[1].mask,
                                frameTable[1].method->page);
    frameTable[3].method->showAlone(&framePages[0], &frameTable[3].data, frameTable[3].method->page);
    exposureSheet.entries[exposureSheet.count++] = 3;
    ++frameTable[3].useCount;
    std::memset(backgroundBuffer, 0, frameSize);
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(file_bytes(folder() / "TEST1.PIC"), file_bytes(folder() / "TEST3.PIC"));
    EXPECT_NE(file_bytes(folder() / "TEST1.PIC"), frame1);
    EXPECT_NE(file_bytes(folder() / "TEST.BKG"), background);
    forget_movie();
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(sheet_entries(), (std::vector<uint16_t>{1, 2, 2, 3, 3}));
}

// The files of a folder, name by name, byte for byte.
std::map<std::string, Bytes> folder_files(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = file_bytes(e.path());
    return files;
}

// The disk's room is checked before the background and before each frame;
// a save stopped by it leaves the folder as it was.
TEST_F(MovieFolder, DiskFullStopsTheSaveAndLeavesTheFolderAsItWas) {
    const uint32_t cases[] = {24000, 23999};  // room for the background only; for nothing
    add_frame(1);
    add_frame(2);
    ASSERT_EQ(save(), 0);  // the sheet file is there at its size
    for (const char* f : {"TEST.BKG", "TEST1.PIC", "TEST2.PIC"}) fs::remove(folder() / f);
    const auto before = folder_files(folder());
    for (uint32_t free : cases) {
        SCOPED_TRACE(free);
        m.dos.set_free_bytes('C', free);
        mark_log();
        EXPECT_EQ(save(), 0);
        EXPECT_FALSE(movie_saved_whole());
        EXPECT_EQ(alerts(), (std::vector<std::string>{"alert 6"}));
        EXPECT_EQ(folder_files(folder()), before);
    }
}

// A drive that fills up while a file is written: each file may grow only so
// far, as on a nearly full disk. Saving a long movie over a short one
// fails with its alert wherever the write is refused, and every byte of the
// short movie stays; nothing of the long one is left behind.
TEST_F(MovieFolder, AWriteRefusedPartWayLeavesTheOldMovieByteForByte) {
    add_frame(1);
    set_background();
    ASSERT_EQ(save(), 0);
    ASSERT_TRUE(movie_saved_whole());
    const auto before = folder_files(folder());
    const size_t picture = before.at("TEST1.PIC").size();
    for (int i = 0; i < 299; ++i) {
        exposureSheet.entries[exposureSheet.count++] = 1;
        ++frameTable[1].useCount;
    }
    add_frame(2);
    struct Case {
        const char* what;
        rlim_t most;  // bytes a file may have
        const char* alert;
    };
    const Case cases[] = {
        {"the sheet cut off", 2048, "alert 7"},  // 301 entries: 2223 bytes
        {"a picture cut off", rlim_t(picture / 2), "alert 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::FileSizeLimit limit(c.most);
        ASSERT_TRUE(limit.ok());
        mark_log();
        save();
        limit.lift();
        EXPECT_FALSE(movie_saved_whole());
        EXPECT_EQ(alerts(), (std::vector<std::string>{c.alert}));
        EXPECT_EQ(folder_files(folder()), before);
    }
    // With room the long movie replaces the short one whole.
    ASSERT_EQ(save(), 0);
    EXPECT_TRUE(movie_saved_whole());
    EXPECT_EQ(names_in(folder()), (std::set<std::string>{"TEST.XSH", "TEST.BKG", "TEST1.PIC", "TEST2.PIC"}));
    forget_movie();
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(exposureSheet.count, 301);
}

TEST_F(MovieFolder, SheetThatCannotBeWrittenIsReported) {
    add_frame(1);
    fs::remove_all(folder());
    mark_log();
    EXPECT_EQ(movie_save(), 0);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"alert 7"}));
    // So is a movie whose folder's name did not fit: nothing is written.
    exposureSheet.moviePath[0] = '\0';
    mark_log();
    EXPECT_EQ(movie_save(), 0);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"alert 7"}));
    EXPECT_FALSE(fs::exists(drive / ".XSH"));
}

TEST_F(MovieFolder, SpeedOfALoadedMovieIsSavedAgain) {
    add_frame(1);
    speedPosition = 12000;
    ASSERT_EQ(save(), 0);
    forget_movie();
    speedPosition = 40000;  // what the movie before had
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(mainKnob, 12000);
    ASSERT_EQ(save(), 0);
    Bytes xsh = file_bytes(folder() / "TEST.XSH");
    ASSERT_GE(xsh.size(), 36u);
    EXPECT_EQ(xsh[34] << 8 | xsh[35], 12000);
}

TEST_F(MovieFolder, DiskFreeBytesReadsTheDriveOfEitherCase) {
    m.dos.set_free_bytes('C', 24000);
    EXPECT_EQ(disk_free_bytes('C'), 24000u);
    EXPECT_EQ(disk_free_bytes('c'), 24000u);
    m.dos.set_free_bytes('C', 3u << 20);
    EXPECT_EQ(disk_free_bytes('C'), 3u << 20);
    EXPECT_EQ(disk_free_bytes('Q'), 0u);
    EXPECT_EQ(disk_free_bytes('?'), 0u);
}

TEST_F(MovieFolder, SavedFrameDecodesInNetpbmWithTheFrameColours) {
    if (std::system("command -v ilbmtoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "netpbm's ilbmtoppm is not installed";
    for (int i = 0; i < 8; ++i) workingPalette[i] = PaletteEntry{uint8_t(7 * i), uint8_t(63 - 5 * i), uint8_t(9 * i % 64), 0};
    add_frame(4);
    ASSERT_EQ(save(), 0);
    // The peer takes only the ILBM form type.
    Bytes pic = file_bytes(folder() / "TEST4.PIC");
    std::memcpy(&pic[8], "ILBM", 4);
    put_file(drive / "peer.iff", pic);
    std::string command = "ilbmtoppm '" + (drive / "peer.iff").string() + "' > '" + (drive / "peer.ppm").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Bytes ppm = file_bytes(drive / "peer.ppm");
    const std::string head = "P6\n320 200\n255\n";
    ASSERT_EQ(ppm.size(), head.size() + 320u * 200 * 3);
    ASSERT_EQ(std::string(ppm.begin(), ppm.begin() + long(head.size())), head);
    int bad = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const PaletteEntry& e = workingPalette[frame_colour(4, x, y)];
            const uint8_t* rgb = &ppm[head.size() + (size_t(y) * 320 + size_t(x)) * 3];
            bad += rgb[0] != e.red * 4 || rgb[1] != e.green * 4 || rgb[2] != e.blue * 4;
        }
    EXPECT_EQ(bad, 0);
}

// --- the frame pages ---

class FrameStore : public testsupport::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        vmem_init();
        geometry_init();
    }
};

TEST_F(FrameStore, FivePagesLieOnDisplayPagesTwoToSix) {
    ASSERT_EQ(frame_store_init(), 1);
    EXPECT_EQ(framePageCount, 5);
    EXPECT_EQ(planeSize, 8000);
    EXPECT_EQ(frameSize, 24000u);
    EXPECT_EQ(numColors, 8);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(gfx_page_of(framePages[i].planes[0]), i + 2);
        EXPECT_EQ(framePages[i].planes[0].off, 0);
        EXPECT_EQ(framePages[i].bytesPerRow, 40);
        EXPECT_EQ(framePages[i].rows, 200);
        EXPECT_EQ(framePages[i].depth, 3);
    }
    EXPECT_EQ(planeOffsets[0], 0);
    EXPECT_EQ(planeOffsets[2], 16000);
    EXPECT_EQ(planeOffsets[3], 0);
    frame_store_release();
    for (int page = 2; page <= 6; ++page) EXPECT_EQ(vmem_free_bytes(page), kPageBytes);
}

TEST_F(FrameStore, ShortDisplayMemoryGivesBackWhatWasHad) {
    // Pages 2 to 4 taken already: pages 5 to 7 are all that is left.
    for (int i = 0; i < 3; ++i) vmem_alloc(320, 200);
    EXPECT_EQ(frame_store_init(), 0);
    EXPECT_EQ(framePageCount, 3);
    frame_store_release();
    for (int page = 5; page <= 7; ++page) EXPECT_EQ(vmem_free_bytes(page), kPageBytes);
    EXPECT_EQ(vmem_free_bytes(4), kPageBytes - 8000);
}

}  // namespace
