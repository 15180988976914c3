// The DOS stand-in's own state, shared by its source files.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <ctime>
#include <sys/stat.h>

#include "pc/dos.h"

namespace pc {

// DOS error codes as INT 21h returns them.
enum DosError : int {
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyFiles = 4,
    kAccessDenied = 5,
    kInvalidAccess = 12,
    kInvalidDrive = 15,
    kCurrentDir = 16,
    kNotSameDevice = 17,
    kNoMoreFiles = 18,
};

// A name DOS refuses, in the last component of a path: looking it up finds
// no such path, creating it is refused.
constexpr int kBadLastName = 1000;

// A DOS path as DOS has parsed it: its drive and its components from the
// drive's root, in upper case.
struct Dos::Path {
    char drive = 0;
    std::vector<std::string> parts;
    std::string pattern;  // last component of a search, kept apart
    std::string text() const;  // "C:\DIR\NAME"
};

// Where a path leads inside the drive's folder.
struct Dos::Target {
    std::string host;     // host path of the entry, or of the name to create
    bool exists = false;
    bool is_dir = false;
    bool is_file = false;     // a regular file (not a device, pipe or socket)
    bool read_only = false;   // no write permission bits: the read-only attribute
    int64_t mtime = 0;
    uint64_t size = 0;
};

// One search of find first / find next: the entries still to report.
struct DosSearch {
    struct Entry {
        std::string name;
        uint8_t attrib;
        uint16_t time, date;
        uint32_t size;
    };
    std::vector<Entry> entries;
    size_t next = 0;
};

struct Dos::Impl {
    struct Drive {
        std::string folder;               // host folder as configured
        std::string real;                 // its real path, once resolved
        std::vector<std::string> cwd;     // current directory, from the root
    };
    std::map<char, Drive> drives;
    // The real path of a drive's folder, empty when the drive is not ready.
    // Resolved once; again only when the folder found then is gone.
    // `mode`, when given, receives the folder's mode bits.
    std::string root(char letter, mode_t* mode = nullptr);

    // The DOS names of host folders, read once and read again when the
    // folder has changed since (or had changed from outside too lately to
    // tell). What the program changes itself is brought into them in place.
    struct Names {
        dev_t dev = 0;
        ino_t ino = 0;
        timespec mtime{};    // the folder's time, as the program's own last change left it
        timespec outside{};  // its time after the last change someone else made
        bool settled = false;
        bool clashes = false;  // some DOS name has more than one host spelling
        std::map<std::string, std::string> names;
    };
    std::unordered_map<std::string, Names> names_cache;
    // How far apart two folder times of a file system can be told: a
    // folder's names are trusted once its last outside change is that far
    // in the past, since a later change would show as a newer time.
    std::unordered_map<dev_t, int64_t> time_steps;
    int64_t time_step(const std::string& dir, dev_t dev);
    const std::map<std::string, std::string>& dos_names(const std::string& dir);
    // The entry `name` (upper case) of host folder `dir` inside the drive at
    // `root`, matched without regard to case.
    bool find_entry(const std::string& root, const std::string& dir, const std::string& name, std::string* real,
                    struct stat* st);
    // Around the program's own change of the entry at host path `host`:
    // before it, names of its folder someone else has changed are dropped;
    // after it, the entry is added (`made`) or taken out of them.
    void before_change(const std::string& host);
    void after_change(const std::string& host, bool made);
    // A folder the program has just made at `host`: it is empty, and as
    // trusted as the folder it was made in.
    void folder_made(const std::string& host);
    // A folder removed or moved: what was known of it and below it goes.
    void forget_folder(const std::string& host);
    void forget_folders() { names_cache.clear(); }
    char current = 'C';
    unsigned last_drive = 5;

    std::set<DosFile*> files;
    // The file the last call found open: a stream read a byte at a time
    // is checked once, not at every byte.
    DosFile* recent = nullptr;
    bool is_open(DosFile* f) {
        if (f && f == recent) return true;
        if (!files.count(f)) return false;
        recent = f;
        return true;
    }
    std::map<uint32_t, DosSearch> searches;
    uint32_t next_search = 1;

    std::unordered_map<void*, uint32_t> heap;
    uint64_t heap_budget = 0;
    uint64_t heap_used = 0;

    ~Impl();
    void close_all();
    void free_heap();
};

// Case-folding as DOS does it: ASCII letters only.
char dos_upper(char c);
std::string dos_upper(const std::string& s);
// Whether DOS accepts the name as one path component.
bool dos_name_ok(const std::string& name, bool wildcards);
// DOS wildcard matching of one name.
bool dos_match(const std::string& pattern, const std::string& name);
// Host modification time in the packed DOS form.
void dos_pack_time(int64_t mtime, uint16_t* time, uint16_t* date);
// The target record of a host entry found inside a drive.
Dos::Target dos_target(const std::string& real, const struct stat& st);
// Host errno to the DOS code for a call on an existing or new name.
int dos_error_from_host(int host_errno, bool path_part);

}  // namespace pc
