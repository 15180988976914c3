// The DOS stand-in: drives over host folders, text-mode files, searches,
// current directories, free space, the far heap, the critical-error path.
#include <gtest/gtest.h>

#include <chrono>

#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "pc/machine.h"
#include "support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

// Checks the DOS layer against real host folders. Each test gets a scratch folder, named from the
// process and the test, with C and D inside it serving as drives of a freshly booted machine.
// Files are prepared and inspected from the host side with put and get, while dos_write, dos_read,
// find_all and dos() act as the program would, and the two views are compared. A refused call is
// judged by its return value and by last_error(), read straight after it. A test may call boot
// again to swap in a machine with other settings.
struct DosTest : ::testing::Test {
    fs::path dir;
    std::unique_ptr<pc::Machine> m;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("stopmo-dos-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process number could have left files behind that would upset
        // the directory listings.
        fs::remove_all(dir);
        fs::create_directories(dir / "C");
        fs::create_directories(dir / "D");
        boot();
    }
    void TearDown() override {
        // The machine goes before the folders its drives stand on are deleted.
        m.reset();
        // The critical-error test takes write permission away from C; without giving it back,
        // remove_all could not delete the entries inside.
        fs::permissions(dir / "C", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    void boot(pc::Config c = {}) {
        c.headless = true;
        // The default pair is filled in only when no drives were given, so a test that sets just C
        // really has no D.
        if (c.drives.empty()) {
            c.drives['C'] = (dir / "C").string();
            c.drives['D'] = (dir / "D").string();
        }
        // This destroys the previous machine, so any Dos reference or DosFile pointer taken from
        // it is dead after a second boot.
        m = std::make_unique<pc::Machine>(c);
    }
    pc::Dos& dos() { return m->dos; }

    void put(const fs::path& rel, const std::string& bytes) {
        fs::create_directories((dir / rel).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on the host
        // before the next DOS call looks for them.
        std::ofstream(dir / rel, std::ios::binary) << bytes;
    }
    std::string get(const fs::path& rel) {
        // A missing file reads as an empty string, just like an empty one; tests that must tell
        // them apart use fs::exists.
        std::ifstream in(dir / rel, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Writes bytes through DOS in the given mode; true when all went out.
    bool dos_write(const char* path, const char* mode, const std::string& bytes) {
        pc::DosFile* f = dos().fopen(path, mode);
        if (!f) return false;
        size_t n = dos().fwrite(bytes.data(), 1, bytes.size(), f);
        // The close runs whatever the write returned, and its result counts too, because buffered
        // bytes may be refused only then.
        return dos().fclose(f) == 0 && n == bytes.size();
    }
    // Reads a whole file through DOS, `chunk` bytes a call.
    std::string dos_read(const char* path, const char* mode, size_t chunk = 4096) {
        pc::DosFile* f = dos().fopen(path, mode);
        // Folding the error code into the text lets one table expect either contents or a failure
        // such as "<fail 2>", file not found, or "<fail 3>", path not found.
        if (!f) return "<fail " + std::to_string(dos().last_error()) + ">";
        std::string out;
        std::vector<char> buf(chunk);
        while (size_t n = dos().fread(buf.data(), 1, chunk, f)) out.append(buf.data(), n);
        dos().fclose(f);
        return out;
    }
    std::vector<std::string> find_all(const char* pattern, uint8_t attrib) {
        std::vector<std::string> names;
        pc::DosFind f{};
        // Any non-zero result ends the loop, so an empty list can mean no match or no such folder;
        // callers that care check findfirst itself.
        for (int r = dos().findfirst(pattern, attrib, &f); r == 0; r = dos().findnext(&f))
            names.push_back(f.name);
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(DosTest, DriveMappingStaysSafe) {
    put("C/movie.xsh", "lower");
    put("C/Sub/Inner.Pic", "inner");
    put("SECRET.TXT", "outside");
    put("outside/X.TXT", "outside");
    // OUT and LINK.TXT lead out of drive C while INSIDE stays within it, so the table can tell a
    // refused link from a followed one.
    fs::create_directory_symlink(dir / "outside", dir / "C/OUT");
    fs::create_symlink(dir / "SECRET.TXT", dir / "C/LINK.TXT");
    fs::create_directory_symlink(dir / "C/Sub", dir / "C/INSIDE");

    struct Case {
        const char* path;
        const char* expect;
    } reads[] = {
        {"C:\\MOVIE.XSH", "lower"},                // any case finds the host name
        {"c:\\Movie.Xsh", "lower"},
        {"C:/SUB/INNER.PIC", "inner"},             // either separator
        {"C:\\SUB\\..\\..\\..\\MOVIE.XSH", "lower"},  // ".." stops at the root
        {"C:\\..\\SECRET.TXT", "<fail 2>"},
        {"C:\\OUT\\X.TXT", "<fail 3>"},            // a link out of the drive is absent
        {"C:\\LINK.TXT", "<fail 2>"},
        {"C:\\INSIDE\\INNER.PIC", "inner"},        // a link inside it is followed
        {"C:\\A+B.TXT", "<fail 3>"},
        {"C:\\A<B", "<fail 3>"},
        {"C:\\A[1]", "<fail 3>"},
        {"C:\\A*.TXT", "<fail 3>"},
        {"C:\\A?B", "<fail 3>"},
        {"C:\\A\x01" "B", "<fail 3>"},
        {"C:\\BAD|DIR\\X", "<fail 3>"},
        {"Q:\\X", "<fail 3>"},
    };
    for (const Case& c : reads) EXPECT_EQ(dos_read(c.path, "rb"), c.expect) << c.path;

    // New names are made in upper case and kept whole.
    EXPECT_TRUE(dos_write("c:\\sub\\new.pic", "wb", "n"));
    // The first base name has nine characters. Cut to eight it would become ABCDEF10, and the next
    // write would overwrite this file.
    EXPECT_TRUE(dos_write("C:\\ABCDEF100.pic", "wb", "100"));
    EXPECT_TRUE(dos_write("C:\\ABCDEF10.pic", "wb", "10"));
    EXPECT_EQ(get("C/Sub/NEW.PIC"), "n");
    EXPECT_EQ(get("C/ABCDEF100.PIC"), "100");
    EXPECT_EQ(get("C/ABCDEF10.PIC"), "10");
    // Writing through a name that exists on the host in another case
    // replaces that file rather than making a second one.
    EXPECT_TRUE(dos_write("C:\\MOVIE.XSH", "wb", "new"));
    EXPECT_EQ(get("C/movie.xsh"), "new");
    EXPECT_FALSE(fs::exists(dir / "C/MOVIE.XSH"));

    // Refused names are never created; the links out stay untouched.
    for (const char* bad : {"C:\\A+B.TXT", "C:\\A=B", "C:\\A;B", "C:\\A,B", "C:\\A\"B"}) {
        EXPECT_EQ(dos().fopen(bad, "wb"), nullptr) << bad;
        // Creating under a forbidden name gives 5, access denied, while opening such a name for
        // reading gave 3 above.
        EXPECT_EQ(dos().last_error(), 5) << bad;
        EXPECT_EQ(dos().mkdir(bad), -1);
        EXPECT_EQ(dos().last_error(), 5);
    }
    EXPECT_FALSE(dos_write("C:\\OUT\\X.TXT", "wb", "x"));
    EXPECT_FALSE(dos_write("C:\\LINK.TXT", "wb", "x"));
    EXPECT_EQ(get("SECRET.TXT"), "outside");
    EXPECT_EQ(get("outside/X.TXT"), "outside");
    // The seven are movie.xsh, Sub, OUT, LINK.TXT, INSIDE, ABCDEF100.PIC and ABCDEF10.PIC. An
    // eighth would mean that a refused name or a second MOVIE.XSH had been created.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "C"), {}), 7);
}

// What a DOS name is on the host, for telling the user: the file found in
// whatever case it has there, or the name DOS would make, never a place
// outside the drive.
TEST_F(DosTest, HostPathOfADosName) {
    put("C/Film.sxm/film3.pic", "x");
    // OUT points at the other drive's folder, yet the answer for a name beneath it has to stay
    // under C's own root.
    fs::create_directory_symlink(dir / "D", dir / "C/OUT");
    // The temporary folder may itself be reached through a link, so the expected paths are built
    // from the resolved root.
    std::string root = fs::canonical(dir / "C").string();
    struct Case {
        const char* path;
        // 1 means the file exists, 0 that the host name is only what DOS would create, and -1 that
        // there is no such drive.
        int found;
        std::string host;
    } cases[] = {
        {"C:\\FILM.SXM\\FILM3.PIC", 1, root + "/Film.sxm/film3.pic"},
        {"c:\\film.sxm\\film4.pic", 0, root + "/Film.sxm/FILM4.PIC"},
        {"C:\\NEW.SXM\\NEW1.PIC", 0, root + "/NEW.SXM/NEW1.PIC"},
        {"C:\\..\\FILM.SXM", 1, root + "/Film.sxm"},
        {"C:\\OUT\\X.PIC", 0, root + "/OUT/X.PIC"},
        {"Q:\\X.PIC", -1, ""},
    };
    for (const Case& c : cases) {
        // Starting from a non-empty string proves that the missing drive clears it rather than
        // leaving it alone.
        std::string host = "unchanged";
        EXPECT_EQ(dos().host_path(c.path, &host), c.found) << c.path;
        EXPECT_EQ(host, c.host) << c.path;
    }
}

TEST_F(DosTest, TextModeTranslatesLineEndsOnly) {
    // The explicit length keeps the leading zero byte, which would otherwise end the literal. Only
    // the three line feeds gain a carriage return, so 10 bytes become 13 on disk; the zero, the
    // lone carriage returns and 0x1A pass unchanged, and 0x1A does not end the file.
    const std::string content = std::string("\x00\x0A", 2) + "A\nB\rC\x1A\n\r";
    const std::string disk = std::string("\x00\x0D\x0A", 3) + "A\r\nB\rC\x1A\r\n\r";
    ASSERT_TRUE(dos_write("C:\\T.XSH", "w", content));
    EXPECT_EQ(get("C/T.XSH"), disk);
    EXPECT_EQ(dos_read("C:\\T.XSH", "r"), content);
    EXPECT_EQ(dos_read("C:\\T.XSH", "rt", 1), content);  // pairs split between calls
    EXPECT_EQ(dos_read("C:\\T.XSH", "rb"), disk);

    // A pair across the run time's own read-ahead.
    std::string big(pc::kDosReadAhead - 1, 'x');
    // The carriage return is the last byte of the first read-ahead block and the line feed the
    // first of the next, so the pair has to be recognised across a refill.
    put("C/BIG.TXT", big + "\r\ny");
    EXPECT_EQ(dos_read("C:\\BIG.TXT", "r", 1000), big + "\ny");

    // fputc goes through the same translation; append adds at the end.
    pc::DosFile* f = dos().fopen("C:\\T.XSH", "a");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos().fputc('\n', f), '\n');
    EXPECT_EQ(dos().fclose(f), 0);
    EXPECT_EQ(get("C/T.XSH"), disk + "\r\n");
}

TEST_F(DosTest, FilePositionsAndModes) {
    put("C/F.BIN", "0123456789");
    pc::DosFile* f = dos().fopen("C:\\F.BIN", "r+b");
    ASSERT_NE(f, nullptr);
    char buf[4] = {};
    // From 4, two items of two bytes lead to 8, where "AB" replaces "89" and reaches the end of
    // the file, so the next read fails. Three back from the end of ten bytes is 7, giving '7'.
    // Reads and writes alternate here without a seek between them.
    EXPECT_EQ(dos().fseek(f, 4, 0), 0);
    EXPECT_EQ(dos().fread(buf, 2, 2, f), 2u);
    EXPECT_EQ(std::string(buf, 4), "4567");
    EXPECT_EQ(dos().ftell(f), 8);
    EXPECT_EQ(dos().fwrite("AB", 1, 2, f), 2u);
    EXPECT_EQ(dos().fgetc(f), -1);
    EXPECT_EQ(dos().feof(f), 1);
    EXPECT_EQ(dos().fseek(f, -3, 2), 0);
    EXPECT_EQ(dos().fgetc(f), '7');
    EXPECT_EQ(dos().fseek(f, -100, 1), -1);
    EXPECT_EQ(dos().fclose(f), 0);
    EXPECT_EQ(get("C/F.BIN"), "01234567AB");
    EXPECT_EQ(dos().fclose(f), -1);  // a second close is refused, not a crash

    // Reading a file opened for writing fails; "w" truncates.
    f = dos().fopen("C:\\F.BIN", "wb");
    EXPECT_EQ(dos().fgetc(f), -1);
    dos().fclose(f);
    EXPECT_EQ(get("C/F.BIN"), "");
    EXPECT_EQ(dos().fopen("C:\\F.BIN", "rx"), nullptr);
    EXPECT_EQ(dos().last_error(), 12);

    const auto& log = m->log.lines();
    Names opens;
    for (const auto& l : log)
        if (l.rfind("open ", 0) == 0) opens.push_back(l);
    // The refused mode "rx" leaves no line in the log; only the two real opens appear.
    EXPECT_EQ(opens, (Names{"open C:\\F.BIN update ok", "open C:\\F.BIN write ok"}));
    dos().chdir("\\");
    // This open fails, so fclose receives null and has to tolerate it.
    dos().fclose(dos().fopen("none.xsh", "r"));
    dos().fclose(dos().fopen("c:new.pic", "ab"));
    // log is a reference to the machine's own list, so it also shows the lines added since it was
    // taken. Names are logged with drive and directory filled in and in upper case.
    EXPECT_EQ(log[log.size() - 2], "open C:\\NONE.XSH read fail");
    EXPECT_EQ(log.back(), "open C:\\NEW.PIC append ok");
}

TEST_F(DosTest, ShortWriteIsReportedAsShortCount) {
    // The host refuses bytes past a file-size limit, as a full disk would.
    testsupport::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    pc::DosFile* f = dos().fopen("C:\\FULL.PIC", "wb");
    ASSERT_NE(f, nullptr);
    std::string data(2000, 'x');
    // Ten items of 200 bytes are offered, but only 1000 bytes fit, so five whole items are
    // counted.
    size_t n = dos().fwrite(data.data(), 200, 10, f);
    dos().fclose(f);
    // The limit is lifted before the checks so that no failure report has to be written under it.
    limit.lift();
    EXPECT_EQ(n, 5u);
}

TEST_F(DosTest, SmallWritesWaitInTheBufferUntilItFillsOrTheFileIsSeekedReadOrClosed) {
    auto on_disk = [&] { return fs::file_size(dir / "C/BUF.BIN"); };
    pc::DosFile* f = dos().fopen("C:\\BUF.BIN", "w+b");
    ASSERT_NE(f, nullptr);
    std::string chunk(100, 'a');
    // 40 writes of 100 bytes make 4000, still under the 4096-byte buffer. The disk shows nothing
    // yet, while ftell already counts the held bytes.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(dos().fwrite(chunk.data(), 1, 100, f), 100u);
    EXPECT_EQ(on_disk(), 0u);
    EXPECT_EQ(dos().ftell(f), 4000);
    dos().fwrite(chunk.data(), 1, 100, f);  // past 4 KB: what was held goes out
    EXPECT_EQ(on_disk(), 4000u);
    // The 100 bytes still held have to go out ahead of these 600 to keep the file in order, which
    // gives 4000 + 100 + 600 = 4700.
    std::string big(600, 'b');
    EXPECT_EQ(dos().fwrite(big.data(), 1, big.size(), f), big.size());
    EXPECT_EQ(on_disk(), 4700u);  // a large write goes straight through
    dos().fputc('c', f);
    EXPECT_EQ(dos().fseek(f, 0, 0), 0);
    EXPECT_EQ(on_disk(), 4701u);
    // These two bytes cover positions 0 and 1, the read takes 2 and 3, and "yy" lands on 4 and 5.
    // That gives "zzaayy" only if the position is kept right across each switch between writing
    // and reading.
    dos().fwrite("zz", 1, 2, f);
    char first[3] = {};
    EXPECT_EQ(dos().fread(first, 1, 2, f), 2u);  // a read hands the bytes over first
    EXPECT_STREQ(first, "aa");
    dos().fwrite("yy", 1, 2, f);
    EXPECT_EQ(dos().fclose(f), 0);
    std::string all = get("C/BUF.BIN");
    EXPECT_EQ(all.substr(0, 6), "zzaayy");
    EXPECT_EQ(all.size(), 4701u);
    EXPECT_EQ(all.back(), 'c');
}

TEST_F(DosTest, HeldBytesTheDiskRefusesFailTheCloseOrTheWriteThatSendsThem) {
    testsupport::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    std::string item(300, 'x');
    pc::DosFile* f = dos().fopen("C:\\HELD.PIC", "wb");
    size_t whole = 0;
    // All 1500 bytes fit in the buffer, so each write reports success although the disk will take
    // only 1000. The loss comes to light in fclose, so a caller has to check its result.
    for (int i = 0; i < 5; ++i) whole += dos().fwrite(item.data(), 300, 1, f);
    int closed = dos().fclose(f);
    // Past the buffer's size the write that sends the bytes counts only what got there.
    f = dos().fopen("C:\\SENT.PIC", "wb");
    size_t sent = 0;
    // 1200 bytes are held after this loop, already more than the disk will take. The 4000 that
    // follow force them out first, so nothing of the last write gets through and its count is 0.
    for (int i = 0; i < 4; ++i) sent += dos().fwrite(item.data(), 30, 10, f);
    size_t last = dos().fwrite(std::string(4000, 'y').data(), 40, 100, f);
    dos().fclose(f);
    limit.lift();
    EXPECT_EQ(whole, 5u);
    EXPECT_EQ(closed, -1);
    EXPECT_EQ(sent, 40u);
    EXPECT_EQ(last, 0u);
}

TEST_F(DosTest, LowerCaseNamesOfAFolderThatChangesFromOutsideAreFoundAsTheyAreNow) {
    put("C/mov/a.pic", "a");
    // A folder that has stood for a while: its names are read once and kept.
    fs::last_write_time(dir / "C/mov", fs::file_time_type::clock::now() - std::chrono::minutes(1));
    auto opens = [&](const char* path) {
        pc::DosFile* f = dos().fopen(path, "rb");
        if (f) dos().fclose(f);
        return f != nullptr;
    };
    EXPECT_TRUE(opens("C:\\MOV\\A.PIC"));
    // Asked for before it exists, so a remembered "not there" would be caught once the host adds
    // the file.
    EXPECT_FALSE(opens("C:\\MOV\\B.PIC"));
    put("C/mov/b.pic", "b");
    fs::rename(dir / "C/mov/a.pic", dir / "C/mov/c.pic");
    EXPECT_TRUE(opens("C:\\MOV\\B.PIC"));
    EXPECT_FALSE(opens("C:\\MOV\\A.PIC"));
    EXPECT_TRUE(opens("C:\\MOV\\C.PIC"));
    // And what the program itself makes there.
    pc::DosFile* f = dos().fopen("C:\\MOV\\D.PIC", "wb");
    ASSERT_NE(f, nullptr);
    dos().fclose(f);
    EXPECT_EQ(dos().rename("C:\\MOV\\C.PIC", "C:\\MOV\\E.PIC"), 0);
    EXPECT_TRUE(opens("C:\\MOV\\E.PIC"));
    EXPECT_FALSE(opens("C:\\MOV\\C.PIC"));
}

TEST_F(DosTest, WhatTheProgramChangesInAKnownFolderIsSeenAtOnceAndOutsideChangesStillAre) {
    put("C/mov/a.pic", "a");
    put("C/mov/Keep.pic", "k");
    put("C/mov/sub/x.pic", "x");
    auto age = [&](const char* rel, std::chrono::seconds ago) {
        fs::last_write_time(dir / rel, fs::file_time_type::clock::now() - ago);
    };
    // The times are set after the files are in place, because adding an entry gives a folder a
    // fresh time.
    age("C/mov/sub", std::chrono::seconds(60));
    age("C/mov", std::chrono::seconds(60));
    auto opens = [&](const char* path) {
        pc::DosFile* f = dos().fopen(path, "rb");
        if (f) dos().fclose(f);
        return f != nullptr;
    };
    struct Case {
        const char* path;
        bool found;
    };
    auto expect = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) EXPECT_EQ(opens(c.path), c.found) << c.path;
    };
    // Both folders' names are read and kept.
    expect({{"C:\\MOV\\A.PIC", true}, {"C:\\MOV\\SUB\\X.PIC", true}});

    // A save's way: a new file under a passing name, moved to its own.
    EXPECT_TRUE(dos_write("C:\\MOV\\NEW.TMP", "wb", "b"));
    // The new name is typed in lower case, yet the host file must be B.PIC, since names the
    // program makes are in upper case.
    EXPECT_EQ(dos().rename("C:\\MOV\\NEW.TMP", "c:\\mov\\b.pic"), 0);
    EXPECT_EQ(dos().remove("C:\\MOV\\A.PIC"), 0);
    EXPECT_EQ(dos().mkdir("C:\\MOV\\NEWDIR"), 0);
    // The names kept for SUB must be found under MOVED afterwards and no longer under the old
    // path.
    EXPECT_EQ(dos().rename("C:\\MOV\\SUB", "C:\\MOV\\MOVED"), 0);
    EXPECT_EQ(get("C/mov/B.PIC"), "b");
    expect({
        {"c:\\mov\\B.pic", true},
        {"C:\\MOV\\NEW.TMP", false},
        {"C:\\MOV\\A.PIC", false},
        {"c:\\mov\\keep.PIC", true},  // a host spelling in another case, from the kept names
        {"C:\\MOV\\MOVED\\X.PIC", true},
        {"C:\\MOV\\SUB\\X.PIC", false},
    });
    // A folder it has made itself, and filled.
    EXPECT_TRUE(dos_write("C:\\MOV\\NEWDIR\\F.TMP", "wb", "f"));
    EXPECT_EQ(dos().rename("C:\\MOV\\NEWDIR\\F.TMP", "C:\\MOV\\NEWDIR\\F.PIC"), 0);
    expect({{"c:\\mov\\newdir\\f.pic", true}, {"C:\\MOV\\NEWDIR\\F.TMP", false}});
    // The host adds a file to a folder the machine made itself; names known from its own changes
    // must not hide it.
    put("C/mov/NEWDIR/o.pic", "o");
    age("C/mov/NEWDIR", std::chrono::seconds(30));
    EXPECT_TRUE(opens("C:\\MOV\\NEWDIR\\O.PIC"));
    EXPECT_EQ(dos().remove("C:\\MOV\\NEWDIR\\F.PIC"), 0);
    EXPECT_EQ(dos().remove("C:\\MOV\\NEWDIR\\O.PIC"), 0);
    // Entering the folder shows that it is there. The program has to leave it again before rmdir,
    // which refuses a current directory.
    EXPECT_EQ(dos().chdir("c:\\mov\\newdir"), 0);
    EXPECT_EQ(dos().chdir("C:\\"), 0);
    EXPECT_EQ(dos().rmdir("C:\\MOV\\NEWDIR"), 0);
    EXPECT_NE(dos().chdir("C:\\MOV\\NEWDIR"), 0);

    // Then another program changes the folder. Its time is set apart from
    // the program's own last change, which a change this quick could share.
    put("C/mov/z.pic", "z");
    fs::rename(dir / "C/mov/Keep.pic", dir / "C/mov/gone.pic");
    // 30 seconds ago differs both from the 60 set at the start and from the present, so the
    // folder's time is sure to look changed.
    age("C/mov", std::chrono::seconds(30));
    expect({
        {"C:\\MOV\\Z.PIC", true},
        {"C:\\MOV\\KEEP.PIC", false},
        {"C:\\MOV\\GONE.PIC", true},
        {"C:\\MOV\\B.PIC", true},
    });
}

TEST_F(DosTest, FindFirstNextWildcardsAndAttributes) {
    put("C/a.pic", "12345");
    put("C/B.PIC", "");
    put("C/NOEXT", "");
    put("C/MOVIE.SXM/MOVIE.xsh", "");
    put("C/sub/X", "");
    put("C/.hidden", "");
    // A host file without write permission is what DOS sees as read-only; the attribute check
    // further down relies on this.
    fs::permissions(dir / "C/B.PIC", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    struct Case {
        const char* pattern;
        uint8_t attrib;
        // Plain files are listed whatever the attribute, folders only when DOS_A_SUBDIR is asked
        // for, and the host's .hidden not at all. "*" without a dot matches only names without an
        // extension, and "." and ".." appear in a subfolder but not in the root.
        Names expect;
    } cases[] = {
        {"C:\\*.*", 0, {"A.PIC", "B.PIC", "NOEXT"}},
        {"C:\\*.*", pc::DOS_A_SUBDIR, {"A.PIC", "B.PIC", "MOVIE.SXM", "NOEXT", "SUB"}},
        {"C:\\*", pc::DOS_A_SUBDIR, {"NOEXT", "SUB"}},
        {"*.pic", 0, {"A.PIC", "B.PIC"}},
        {"C:\\?.PIC", 0, {"A.PIC", "B.PIC"}},
        {"C:\\A?.PIC", 0, {"A.PIC"}},  // '?' also takes the end of a field
        {"C:\\*.S*", pc::DOS_A_SUBDIR, {"MOVIE.SXM"}},
        {"C:\\SUB\\*.*", pc::DOS_A_SUBDIR, {".", "..", "X"}},
        {"C:\\SUB\\*.*", 0, {"X"}},
        {"C:\\MOVIE.SXM\\*.XSH", 0, {"MOVIE.XSH"}},
        {"C:\\*.*", pc::DOS_A_VOLID, {}},
        {"C:\\*.BKG", 0, {}},
        {"C:\\NONE\\*.*", 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(find_all(c.pattern, c.attrib), c.expect) << c.pattern;

    pc::DosFind f{};
    // 18 says that the folder exists but holds no match, or no further one; 3 says that the folder
    // itself is missing.
    EXPECT_EQ(dos().findfirst("C:\\*.BKG", 0, &f), 18);
    EXPECT_EQ(dos().findfirst("C:\\NONE\\*.*", 0, &f), 3);
    ASSERT_EQ(dos().findfirst("C:\\A.PIC", 0, &f), 0);
    EXPECT_EQ(f.size, 5u);
    EXPECT_EQ(f.attrib, pc::DOS_A_ARCH);
    struct stat st;
    ASSERT_EQ(stat((dir / "C/a.pic").c_str(), &st), 0);
    struct tm tm;
    localtime_r(&st.st_mtime, &tm);
    // DOS counts years from 1980 and tm_year from 1900, hence the 80. For 5 March 2024 this is 44
    // << 9 | 3 << 5 | 5 = 22629.
    EXPECT_EQ(f.wr_date, (tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    // Seconds are stored in steps of two so that they fit five bits: 13:30:07 gives 13 << 11 | 30
    // << 5 | 3 = 27587.
    EXPECT_EQ(f.wr_time, tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    EXPECT_EQ(dos().findnext(&f), 18);
    ASSERT_EQ(dos().findfirst("C:\\B.PIC", 0, &f), 0);
    EXPECT_EQ(f.attrib, pc::DOS_A_ARCH | pc::DOS_A_RDONLY);
    ASSERT_EQ(dos().findfirst("C:\\SUB", pc::DOS_A_SUBDIR, &f), 0);
    EXPECT_EQ(f.attrib, pc::DOS_A_SUBDIR);
}

TEST_F(DosTest, CurrentDirectoryPerDrive) {
    fs::create_directories(dir / "C/movies/Old.sxm");
    fs::create_directories(dir / "D/work");
    unsigned n = 0;
    // Drives are numbered from 1 for A, so 4 is D and 17 is Q. The count returned is 5 although
    // only C and D exist; the drive Z booted at the end raises it to 26.
    dos().setdrive(4, &n);  // D:
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(dos().getdrive(), 4u);
    dos().setdrive(17, &n);  // Q: is not there: D: stays
    EXPECT_EQ(dos().getdrive(), 4u);

    // A drive letter in chdir moves that drive's directory, not the current drive.
    EXPECT_EQ(dos().chdir("C:\\MOVIES\\OLD.SXM"), 0);
    // Relative to C's own directory, this steps from MOVIES\OLD.SXM up to MOVIES while D stays
    // current.
    EXPECT_EQ(dos().chdir("c:.."), 0);
    EXPECT_EQ(dos().getdrive(), 4u);
    char cur[64];
    ASSERT_EQ(dos().getcurdir(3, cur), 0);
    EXPECT_STREQ(cur, "MOVIES");
    // Drive 0 means the current one. The path comes without a drive letter or leading backslash,
    // so a root is an empty string.
    ASSERT_EQ(dos().getcurdir(0, cur), 0);
    EXPECT_STREQ(cur, "");
    EXPECT_EQ(dos().chdir("WORK"), 0);
    ASSERT_EQ(dos().getcurdir(4, cur), 0);
    EXPECT_STREQ(cur, "WORK");
    EXPECT_EQ(dos().getcurdir(17, cur), -1);
    EXPECT_EQ(dos().last_error(), 15);

    // "C:NAME" is relative to C's directory, "\NAME" to the current drive's root.
    ASSERT_TRUE(dos_write("C:NEW.XSH", "w", "c"));
    ASSERT_TRUE(dos_write("\\TOP.XSH", "w", "d"));
    ASSERT_TRUE(dos_write("HERE.XSH", "w", "h"));
    EXPECT_EQ(get("C/movies/NEW.XSH"), "c");
    EXPECT_EQ(get("D/TOP.XSH"), "d");
    EXPECT_EQ(get("D/work/HERE.XSH"), "h");

    EXPECT_EQ(dos().chdir("C:\\NOWHERE"), -1);
    EXPECT_EQ(dos().last_error(), 3);
    EXPECT_EQ(dos().chdir("C:\\MOVIES\\OLD.SXM\\..\\..\\..\\"), 0);
    ASSERT_EQ(dos().getcurdir(3, cur), 0);
    EXPECT_STREQ(cur, "");
    // A current directory always fits DOS's 64 bytes.
    std::string deep = "C:";
    for (int i = 0; i < 7; ++i) deep += "\\LONGNAME" + std::to_string(i);
    EXPECT_EQ(dos().mkdir(deep.substr(0, deep.size() - 11).c_str()), -1);  // parents missing
    std::string made = "C:";
    for (int i = 0; i < 7; ++i) {
        made += "\\LONGNAME" + std::to_string(i);
        ASSERT_EQ(dos().mkdir(made.c_str()), 0) << made;
    }
    // Seven levels of ten characters, backslashes included, make 70, too long for the 64-byte
    // buffer of getcurdir. The folder exists, but chdir has to refuse it.
    EXPECT_EQ(dos().chdir(made.c_str()), -1);

    pc::Config c;
    c.drives['C'] = (dir / "C").string();
    c.drives['Z'] = (dir / "D").string();
    boot(c);
    dos().setdrive(3, &n);
    EXPECT_EQ(n, 26u);
}

TEST_F(DosTest, DirectoryAndFileErrorCodes) {
    put("C/FULL/X", "");
    put("C/F.TXT", "");
    // Being inside FULL is what makes the rmdir case below give 16, current directory, instead of
    // the 5 it gives later for not being empty.
    EXPECT_EQ(dos().chdir("C:\\FULL"), 0);
    pc::Dos& d = dos();
    struct Case {
        std::function<int()> call;
        int error;
        const char* what;
    } cases[] = {
        {[&] { return d.remove("C:\\NONE"); }, 2, "remove missing"},
        {[&] { return d.remove("C:\\FULL"); }, 5, "remove a directory"},
        {[&] { return d.mkdir("C:\\F.TXT"); }, 5, "mkdir over a file"},
        {[&] { return d.mkdir("C:\\NO\\NEW"); }, 3, "mkdir without parent"},
        {[&] { return d.rmdir("C:\\FULL"); }, 16, "rmdir the current directory"},
        {[&] { return d.rmdir("D:\\NONE"); }, 3, "rmdir missing"},
        {[&] { return d.rename("C:\\F.TXT", "D:\\F.TXT"); }, 17, "rename across drives"},
        {[&] { return d.rename("C:\\NONE", "C:\\G.TXT"); }, 2, "rename missing"},
        {[&] { return d.rename("C:\\F.TXT", "C:\\FULL"); }, 5, "rename onto an entry"},
    };
    for (const Case& c : cases) {
        // Each case has to fail and so leaves the tree unchanged, which lets the later cases rely
        // on the same files.
        EXPECT_EQ(c.call(), -1) << c.what;
        EXPECT_EQ(d.last_error(), c.error) << c.what;
    }
    EXPECT_EQ(dos().chdir("\\"), 0);
    EXPECT_EQ(dos().rmdir("C:\\FULL"), -1);
    EXPECT_EQ(dos().last_error(), 5);  // not empty
    EXPECT_EQ(dos().rename("C:\\F.TXT", "c:\\full\\g.txt"), 0);
    EXPECT_TRUE(fs::exists(dir / "C/FULL/G.TXT"));
    EXPECT_EQ(dos().remove("C:\\FULL\\G.TXT"), 0);
    EXPECT_EQ(dos().remove("C:\\FULL\\X"), 0);
    EXPECT_EQ(dos().rmdir("c:\\full"), 0);
    EXPECT_FALSE(fs::exists(dir / "C/FULL"));

    std::vector<pc::DosFile*> open;
    for (int i = 0; i < 16; ++i) {
        // The sixteenth open has to fail with 4, too many open files. Its null stays in the list
        // and is passed to fclose with the rest.
        std::string name = "C:\\F" + std::to_string(i);
        open.push_back(dos().fopen(name.c_str(), "w"));
    }
    EXPECT_EQ(open.back(), nullptr);
    EXPECT_EQ(dos().last_error(), 4);
    for (auto* f : open) dos().fclose(f);
}

TEST_F(DosTest, FreeSpaceFitsSixteenBitFields) {
    pc::DosDiskFree df{};
    ASSERT_EQ(dos().getdiskfree(3, &df), 0);
    // The fields are 16 bits wide, so the product is widened first. With 64 sectors of 512 bytes
    // and 65535 clusters, for instance, it is 2147450880, just under 2 GB.
    uint64_t cluster = uint64_t(df.sectors_per_cluster) * df.bytes_per_sector;
    uint64_t avail = cluster * df.avail_clusters;
    EXPECT_EQ(df.bytes_per_sector, 512);
    EXPECT_LE(avail, 0x7FFFFFFFu);
    EXPECT_LE(df.avail_clusters, df.total_clusters);
    struct statvfs vfs;
    ASSERT_EQ(statvfs(dir.c_str(), &vfs), 0);
    uint64_t host = uint64_t(vfs.f_bavail) * vfs.f_frsize;
    // Below the 2 GB ceiling the figure has to follow the host's, with a cluster and a million
    // bytes of slack for rounding and for other programs writing meanwhile. Above it only the
    // capped value is checked.
    if (host < 0x7FFF0000u)
        EXPECT_NEAR(double(avail), double(host), double(cluster) + 1e6);
    else
        EXPECT_GT(avail, 0x7F000000u);
    EXPECT_EQ(dos().getdiskfree(17, &df), -1);
    // A failed query leaves no free clusters, so a caller that ignores the result sees a full disk
    // rather than a stale figure.
    EXPECT_EQ(df.avail_clusters, 0);
}

TEST_F(DosTest, FarHeapKeepsItsBudget) {
    pc::Config c;
    c.conv_kb = 1;
    c.drives['C'] = (dir / "C").string();
    boot(c);
    EXPECT_EQ(dos().farcoreleft(), 1024u);
    void* a = dos().farmalloc(1000);
    ASSERT_NE(a, nullptr);
    // 1000 of the 1024 bytes are gone, so 100 more do not fit, and the refused request must not
    // use up the 24 that remain.
    EXPECT_EQ(dos().farmalloc(100), nullptr);
    EXPECT_EQ(dos().farcoreleft(), 24u);
    // Freeing a pointer the heap never gave out, or null, must neither crash nor give anything
    // back to the budget.
    int foreign = 0;
    dos().farfree(&foreign);
    dos().farfree(nullptr);
    EXPECT_EQ(dos().farcoreleft(), 24u);
    dos().farfree(a);
    EXPECT_EQ(dos().farcoreleft(), 1024u);
    // The whole budget can be had in one block, so no part of it is charged for bookkeeping.
    EXPECT_NE(dos().farmalloc(1024), nullptr);
}

// The handler is registered as a plain function and cannot carry state, so its record and its
// answer are static. They outlive a test, which is why the test clears them itself.
struct CritLog {
    static inline std::vector<std::pair<uint16_t, uint16_t>> calls;
    static inline pc::HardErrAction answer = pc::HardErrAction::Fail;
    static pc::HardErrAction handler(uint16_t ax, uint16_t di) {
        calls.emplace_back(ax, di);
        return answer;
    }
};

TEST_F(DosTest, CriticalErrorsFailWithoutPrompt) {
    CritLog::calls.clear();
    CritLog::answer = pc::HardErrAction::Fail;
    fs::remove_all(dir / "D");  // D: is not ready
    put("C/R.TXT", "r");
    fs::permissions(dir / "C", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);  // C: is write-protected

    // Without a handler the calls fail at once.
    EXPECT_EQ(dos().fopen("D:\\X.XSH", "r"), nullptr);
    EXPECT_EQ(dos().last_error(), 2);

    dos().set_critical_error(CritLog::handler);
    pc::DosFind f{};
    EXPECT_EQ(dos().fopen("D:\\X.XSH", "r"), nullptr);
    EXPECT_EQ(dos().last_error(), 2);
    EXPECT_NE(dos().findfirst("D:\\*.*", pc::DOS_A_SUBDIR, &f), 0);
    EXPECT_EQ(dos().chdir("D:\\"), -1);
    EXPECT_EQ(dos().fopen("C:\\W.XSH", "w"), nullptr);
    EXPECT_EQ(dos().last_error(), 2);
    EXPECT_EQ(dos().mkdir("C:\\NEW.SXM"), -1);
    EXPECT_EQ(dos_read("C:\\R.TXT", "r"), "r");  // reading a protected drive works
    // Opening, searching and chdir on D make three calls, creating a file and a folder on C two
    // more, and reading R.TXT none. Entry 3 is therefore the first write to C.
    ASSERT_EQ(CritLog::calls.size(), 5u);
    // The low byte of AX is the drive counted from 0 for A, so 3 is D and 2 is C. The lowest bit
    // of the high byte marks a write, which makes 0x3E into 0x3F.
    EXPECT_EQ(CritLog::calls[0], (std::pair<uint16_t, uint16_t>{0x3E03, 2}));  // read, drive D, not ready
    EXPECT_EQ(CritLog::calls[3], (std::pair<uint16_t, uint16_t>{0x3F02, 0}));  // write, drive C, protected
    EXPECT_FALSE(fs::exists(dir / "C/W.XSH"));

    // A handler that keeps asking to retry does not hang the call.
    CritLog::calls.clear();
    CritLog::answer = pc::HardErrAction::Retry;
    EXPECT_EQ(dos().fopen("D:\\X.XSH", "r"), nullptr);
    // The handler is asked four times; after that the open fails although the answer was still to
    // retry.
    EXPECT_EQ(CritLog::calls.size(), 4u);
    // Retrying after the drive came back succeeds.
    fs::create_directories(dir / "D");
    put("D/X.XSH", "x");
    EXPECT_EQ(dos_read("D:\\X.XSH", "r"), "x");
}

TEST_F(DosTest, ConsoleInputAndCtrlBreak) {
    EXPECT_EQ(dos().kbhit(), 0);
    m->keyboard.push('a', 0x1E);
    m->keyboard.push(0, 0x3B);     // F1
    // Grey keys carry 0xE0 as their character, but getch has to give 0 first, as for F1. So three
    // keys take five reads: one for 'a' and two for each of the others.
    m->keyboard.push(0xE0, 0x48);  // grey Up
    EXPECT_EQ(dos().kbhit(), 1);
    int got[5];
    for (int& g : got) g = dos().getch();
    EXPECT_EQ(std::vector<int>(got, got + 5), (std::vector<int>{'a', 0, 0x3B, 0, 0x48}));
    EXPECT_EQ(dos().kbhit(), 0);

    // Static, because a lambda that captured a local variable could not be turned into a plain
    // function pointer.
    static int breaks = 0;
    dos().set_ctrlbreak([]() { return ++breaks; });
    dos().ctrl_break();
    EXPECT_EQ(breaks, 1);
    // A handler that returns 0 asks for the program to end, which reaches the caller as a thrown
    // Halt; the non-zero answer above let it go on.
    dos().set_ctrlbreak([]() { return 0; });
    EXPECT_THROW(dos().ctrl_break(), pc::Halt);
}

}  // namespace
