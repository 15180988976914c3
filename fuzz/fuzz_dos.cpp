// The DOS file services under any sequence of calls with any names: files
// opened, written, read, removed and renamed, directories made, entered,
// removed and searched. Whatever the names, nothing outside the drive's
// folder is read, listed, made or changed: beside the drive lies a folder
// with a secret file, and the drive holds links that lead to both. What
// lies outside is known by what no call here can give a file of its own:
// a date in 1985 and a size of several megabytes.
//
// Input: records of one operation byte, then zero-terminated names.
#include <utime.h>

#include <cstring>
#include <ctime>
#include <string>

#include "fuzz_machine.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSecret[] = "SECRET-OUTSIDE-THE-DRIVE";
constexpr uintmax_t kSecretSize = 7'777'777;
constexpr uint16_t kYear1985 = (1985 - 1980) << 9;  // a DOS date's year bits

struct Sandbox {
    fs::path root = fuzz::run_folder();
    fs::path outside = root / "OUTSIDE";
    Sandbox() {
        fs::create_directories(outside);
        std::ofstream(outside / "SECRET.TXT") << kSecret;
        fs::resize_file(outside / "SECRET.TXT", kSecretSize);
        struct tm when = {};
        when.tm_year = 85;  // 1 June 1985, noon
        when.tm_mon = 5;
        when.tm_mday = 1;
        when.tm_hour = 12;
        struct utimbuf times = {mktime(&when), mktime(&when)};
        utime((outside / "SECRET.TXT").c_str(), &times);
        utime(outside.c_str(), &times);
    }
    // The drive emptied and set up as every input finds it.
    void reset(const fs::path& drive) {
        for (const auto& e : fs::directory_iterator(drive)) fs::remove_all(e.path());
        fs::create_directory(drive / "SUB");
        std::ofstream(drive / "SUB" / "FILE.TXT") << "inside";
        fs::create_directory_symlink(outside, drive / "LINKDIR");
        fs::create_symlink(outside / "SECRET.TXT", drive / "LINK.TXT");
    }
    // The folder beside the drive as it was, and nothing new next to it.
    bool untouched() const {
        int entries = 0;
        for (const auto& e : fs::directory_iterator(root)) {
            ++entries;
            if (e.path().filename() != "C" && e.path().filename() != "OUTSIDE") return false;
        }
        int inside = 0;
        for (const auto& e : fs::directory_iterator(outside)) {
            ++inside;
            if (e.path().filename() != "SECRET.TXT") return false;
        }
        std::ifstream in(outside / "SECRET.TXT");
        std::string content(sizeof kSecret - 1, '\0');
        in.read(content.data(), std::streamsize(content.size()));
        return entries == 2 && inside == 1 && content == kSecret && fs::file_size(outside / "SECRET.TXT") == kSecretSize;
    }
};

// The file just opened is the one outside.
bool is_secret(pc::DosFile* f) {
    long at = pc::dos_ftell(f);
    bool secret = pc::dos_fseek(f, 0, 2) == 0 && pc::dos_ftell(f) == long(kSecretSize);
    pc::dos_fseek(f, at, 0);
    return secret;
}

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string name() {
        std::string s;
        while (at < size && data[at] != 0 && s.size() < 200) s.push_back(char(data[at++]));
        if (at < size) ++at;
        return s;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Machine machine;
    machine.m.log.clear();
    static Sandbox sandbox;
    sandbox.reset(machine.drive);
    machine.m.dos.reset();
    Reader in{data, size};
    pc::DosFile* open = nullptr;
    static const char* const kModes[] = {"rb", "wb", "ab", "r+b", "w+b", "rt", "wt", "at"};
    char buf[512];
    for (int ops = 0; in.more() && ops < 32; ++ops) {
        uint8_t op = in.byte();
        switch (op % 10) {
            case 0: {
                if (open) pc::dos_fclose(open);
                std::string n = in.name();
                open = pc::dos_fopen(n.c_str(), kModes[in.byte() % 8]);
                if (open && is_secret(open)) __builtin_trap();
                break;
            }
            case 1:
                if (open) {
                    std::string n = in.name();
                    pc::dos_fwrite(n.data(), 1, n.size(), open);
                }
                break;
            case 2:
                if (open) pc::dos_fread(buf, 1, sizeof buf, open);
                break;
            case 3:
                if (open) pc::dos_fseek(open, long(in.byte()) - 64, in.byte() % 3);
                break;
            case 4: pc::dos_remove(in.name().c_str()); break;
            case 5: {
                std::string from = in.name(), to = in.name();
                pc::dos_rename(from.c_str(), to.c_str());
                break;
            }
            case 6: pc::dos_mkdir(in.name().c_str()); break;
            case 7: pc::dos_rmdir(in.name().c_str()); break;
            case 8: pc::dos_chdir(in.name().c_str()); break;
            case 9: {
                pc::DosFind f{};
                std::string pattern = in.name();
                for (int r = pc::dos_findfirst(pattern.c_str(), uint8_t(in.byte()), &f), n = 0; r == 0 && n < 64;
                     r = pc::dos_findnext(&f), ++n)
                    if ((f.wr_date & 0xFE00) == kYear1985 || f.size == kSecretSize) __builtin_trap();
                break;
            }
        }
    }
    if (open) pc::dos_fclose(open);
    if (!sandbox.untouched()) __builtin_trap();
    return 0;
}
