// DOS paths over the drive mapping: parsing as DOS parses them, and the walk
// through the drive's host folder that never leaves it.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "pc/dos_impl.h"
#include "pc/dos_host.h"
#include "pc/machine.h"

namespace pc {

char dos_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string dos_upper(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = dos_upper(c);
    return out;
}

bool dos_name_ok(const std::string& name, bool wildcards) {
    if (name.empty() || name.size() > 255) return false;
    if (name.find_first_not_of('.') == std::string::npos) return false;
    if (!wildcards && name[0] == '.') return false;
    for (unsigned char c : name) {
        if (c < 0x20 || strchr("<>|\"+,;=[]:\\/", c)) return false;
        if (!wildcards && (c == '*' || c == '?')) return false;
    }
    return true;
}

int dos_error_from_host(int host_errno, bool path_part) {
    switch (host_errno) {
        case ENOENT: return path_part ? kPathNotFound : kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG: return kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyFiles;
        case EXDEV: return kNotSameDevice;
        default: return kAccessDenied;
    }
}

Dos::Target dos_target(const std::string& real, const struct stat& st) {
    Dos::Target t;
    t.host = real;
    t.exists = true;
    t.is_dir = S_ISDIR(st.st_mode);
    t.is_file = S_ISREG(st.st_mode);
    t.read_only = (st.st_mode & 0222) == 0;
    t.mtime = st.st_mtime;
    t.size = uint64_t(st.st_size);
    return t;
}

std::string Dos::Path::text() const {
    std::string s{drive, ':', '\\'};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) s += '\\';
        s += parts[i];
    }
    return s;
}

std::string host_real_root(const std::string& folder) {
    if (folder.empty()) return {};
    char buf[PATH_MAX];
    if (!realpath(folder.c_str(), buf)) return {};
    struct stat st;
    if (stat(buf, &st) != 0 || !S_ISDIR(st.st_mode) || access(buf, R_OK | X_OK) != 0) return {};
    return buf;
}

bool host_write_protected(const std::string& root, mode_t mode) {
    struct statvfs vfs;
    if (statvfs(root.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY)) return true;
    return (mode & 0222) == 0;
}

bool host_resolve(const std::string& root, const std::string& path, std::string* real,
                  struct stat* st) {
    struct stat ls;
    if (lstat(path.c_str(), &ls) != 0) return false;
    if (!S_ISLNK(ls.st_mode)) {
        *real = path;
        *st = ls;
        return true;
    }
    char buf[PATH_MAX];
    if (!realpath(path.c_str(), buf)) return false;
    std::string r = buf;
    bool inside = root == "/" || r == root || r.compare(0, root.size() + 1, root + "/") == 0;
    if (!inside || stat(buf, st) != 0) return false;
    *real = r;
    return true;
}

bool host_add_dos_name(std::map<std::string, std::string>& names, const std::string& name) {
    std::string up = dos_upper(name);
    auto [it, fresh] = names.emplace(up, name);
    // Two host spellings of one DOS name: the one DOS would have written
    // (upper case) wins, otherwise the first in name order.
    if (!fresh && it->second != up && (name == up || name < it->second)) it->second = name;
    return !fresh;
}

std::map<std::string, std::string> host_dos_names(const std::string& dir, bool* clashes) {
    std::map<std::string, std::string> names;
    bool clash = false;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (dos_name_ok(name, false) && host_add_dos_name(names, name)) clash = true;
        }
        closedir(d);
    }
    if (clashes) *clashes = clash;
    return names;
}

std::string Dos::Impl::root(char letter, mode_t* mode) {
    auto it = drives.find(letter);
    if (it == drives.end()) return {};
    Drive& d = it->second;
    struct stat st;
    if (d.real.empty() || stat(d.real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        access(d.real.c_str(), R_OK | X_OK) != 0) {
        d.real = host_real_root(d.folder);
        if (d.real.empty() || stat(d.real.c_str(), &st) != 0) return d.real;
    }
    if (mode) *mode = st.st_mode;
    return d.real;
}

namespace {

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether a folder's state is the one its names were taken at.
template <class Names>
bool same_folder(const Names& n, const struct stat& st) {
    return n.dev == st.st_dev && n.ino == st.st_ino && same_time(n.mtime, st.st_mtim);
}

// The folder of host path `host`, and the entry's name in it.
std::string parent_of(const std::string& host, std::string* name = nullptr) {
    size_t slash = host.rfind('/');
    if (slash == std::string::npos) return {};
    if (name) *name = host.substr(slash + 1);
    return slash == 0 ? std::string("/") : host.substr(0, slash);
}

}  // namespace

int64_t Dos::Impl::time_step(const std::string& dir, dev_t dev) {
    auto known = time_steps.find(dev);
    if (known != time_steps.end()) return known->second;
    // File systems that keep times to the nanosecond move them on at every
    // clock tick (a few milliseconds); others (FAT keeps two seconds, a
    // network share the server's clock) are given the coarsest step.
    static constexpr long kFine[] = {0xEF53, 0x58465342, 0x9123683E, 0x01021994, 0xF2F52010, 0x794C7630, 0x2FC12FC1};
    constexpr int64_t kTick = 20 * 1000000LL, kCoarse = 2 * 1000000000LL;
    int64_t step = kCoarse;
    struct statfs fs;
    if (statfs(dir.c_str(), &fs) == 0)
        for (long type : kFine)
            if (long(fs.f_type) == type) step = kTick;
    time_steps[dev] = step;
    return step;
}

const std::map<std::string, std::string>& Dos::Impl::dos_names(const std::string& dir) {
    static const std::map<std::string, std::string> none;
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
        names_cache.erase(dir);
        return none;
    }
    Names& n = names_cache[dir];
    bool unchanged = same_folder(n, st);
    if (n.settled && unchanged) return n.names;
    // Read after the folder's time was taken: a change in between shows as
    // a newer time at the next lookup.
    n.names = host_dos_names(dir, &n.clashes);
    n.dev = st.st_dev;
    n.ino = st.st_ino;
    n.mtime = st.st_mtim;
    // A time that is not the one the program's own changes left there is
    // someone else's change.
    if (!unchanged) n.outside = st.st_mtim;
    // A folder changed from outside within the last moments may change again
    // without its time moving on (file systems keep times in coarse steps):
    // it is trusted only once that change is well past.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    int64_t since = (int64_t(now.tv_sec) - n.outside.tv_sec) * 1000000000 + (now.tv_nsec - n.outside.tv_nsec);
    n.settled = since > time_step(dir, st.st_dev);
    return n.names;
}

void Dos::Impl::before_change(const std::string& host) {
    auto it = names_cache.find(parent_of(host));
    if (it == names_cache.end()) return;
    // Names that someone else's change has outdated are read again, not
    // patched.
    struct stat st;
    if (stat(it->first.c_str(), &st) != 0 || !same_folder(it->second, st)) names_cache.erase(it);
}

void Dos::Impl::after_change(const std::string& host, bool made) {
    std::string name;
    auto it = names_cache.find(parent_of(host, &name));
    if (it == names_cache.end()) return;
    Names& n = it->second;
    struct stat st;
    if (stat(it->first.c_str(), &st) != 0 || st.st_dev != n.dev || st.st_ino != n.ino) {
        names_cache.erase(it);
        return;
    }
    if (made) {
        if (dos_name_ok(name, false) && host_add_dos_name(n.names, name)) n.clashes = true;
    } else {
        // Under a name with another host spelling that one shows now, and
        // only the folder knows which it is.
        if (n.clashes) {
            names_cache.erase(it);
            return;
        }
        auto gone = n.names.find(dos_upper(name));
        if (gone != n.names.end() && gone->second == name) n.names.erase(gone);
    }
    // The program's own change is known: the folder stays as trusted as it was.
    n.mtime = st.st_mtim;
}

void Dos::Impl::folder_made(const std::string& host) {
    auto parent = names_cache.find(parent_of(host));
    struct stat st;
    if (parent == names_cache.end() || !parent->second.settled || stat(host.c_str(), &st) != 0) return;
    // No one else has changed it: its names are known without reading it.
    Names& n = names_cache[host];
    n = Names{};
    n.dev = st.st_dev;
    n.ino = st.st_ino;
    n.mtime = st.st_mtim;
    n.settled = true;
}

void Dos::Impl::forget_folder(const std::string& host) {
    for (auto it = names_cache.begin(); it != names_cache.end();) {
        const std::string& dir = it->first;
        bool inside = dir == host || (dir.size() > host.size() && dir.compare(0, host.size(), host) == 0 &&
                                      dir[host.size()] == '/');
        it = inside ? names_cache.erase(it) : std::next(it);
    }
}

bool Dos::Impl::find_entry(const std::string& root, const std::string& dir, const std::string& name,
                           std::string* real, struct stat* st) {
    // A folder whose names are known answers from them: one look at the
    // folder and one at the entry, whatever the case of its name.
    auto known = names_cache.find(dir);
    if (known == names_cache.end() || !known->second.settled) {
        if (host_resolve(root, dir + "/" + name, real, st)) return true;
        struct stat ls;
        if (lstat((dir + "/" + name).c_str(), &ls) == 0) return false;  // a link that leaves the drive
    }
    const auto& names = dos_names(dir);
    auto it = names.find(name);
    return it != names.end() && host_resolve(root, dir + "/" + it->second, real, st);
}

namespace {

void split(const char* s, std::vector<std::string>* out) {
    std::string cur;
    for (; *s; ++s) {
        if (*s == '\\' || *s == '/') {
            out->push_back(cur);
            cur.clear();
        } else {
            cur += *s;
        }
    }
    out->push_back(cur);
}

}  // namespace

int Dos::parse(const char* path, Path* out, Parse how) const {
    if (!path) return kPathNotFound;
    const char* s = path;
    out->drive = impl_->current;
    if (((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':') {
        out->drive = dos_upper(s[0]);
        s += 2;
    }
    auto drive = impl_->drives.find(out->drive);
    if (drive == impl_->drives.end() && how != Parse::Lexical) return kPathNotFound;
    out->parts.clear();
    if (*s == '\\' || *s == '/')
        ++s;
    else if (drive != impl_->drives.end())
        out->parts = drive->second.cwd;

    std::vector<std::string> comps;
    split(s, &comps);
    if (how == Parse::Pattern) {
        out->pattern = dos_upper(comps.back());
        comps.pop_back();
        if (!dos_name_ok(out->pattern, true)) return kPathNotFound;
    }
    for (size_t i = 0; i < comps.size(); ++i) {
        const std::string& c = comps[i];
        if (c.empty() || c == ".") continue;
        if (c == "..") {
            // At the root ".." stays there: nothing above a drive is reachable.
            if (!out->parts.empty()) out->parts.pop_back();
            continue;
        }
        if (how != Parse::Lexical && !dos_name_ok(c, false))
            return i + 1 == comps.size() && how == Parse::Plain ? kBadLastName : kPathNotFound;
        out->parts.push_back(dos_upper(c));
    }
    return 0;
}

int Dos::locate(const Path& p, Target* t, const std::string* known) const {
    auto drive = impl_->drives.find(p.drive);
    if (drive == impl_->drives.end()) return kPathNotFound;
    std::string root = known ? *known : impl_->root(p.drive);
    if (root.empty()) return kPathNotFound;
    std::string dir = root;
    std::string real;
    struct stat st;
    for (size_t i = 0; i + 1 < p.parts.size(); ++i) {
        if (!impl_->find_entry(root, dir, p.parts[i], &real, &st) || !S_ISDIR(st.st_mode))
            return kPathNotFound;
        dir = real;
    }
    *t = Target{};
    if (p.parts.empty()) {
        t->host = root;
        t->exists = t->is_dir = true;
    } else if (impl_->find_entry(root, dir, p.parts.back(), &real, &st)) {
        *t = dos_target(real, st);
    } else {
        t->host = dir + "/" + p.parts.back();
    }
    return 0;
}

int Dos::host_path(const char* path, std::string* out) const {
    out->clear();
    Path p;
    if (parse(path, &p, Parse::Lexical) != 0) return -1;
    std::string root = impl_->root(p.drive);
    if (root.empty()) return -1;
    Target t;
    if (locate(p, &t) == 0) {
        *out = t.host;
        return t.exists ? 1 : 0;
    }
    // A folder on the way is missing: the names as DOS would make them.
    *out = root;
    for (const std::string& part : p.parts) *out += "/" + part;
    return 0;
}

std::string Dos::shown(const char* path) const {
    Path p;
    parse(path ? path : "", &p, Parse::Lexical);
    return p.text();
}

bool Dos::drive_ready(char letter, bool writing, std::string* found) {
    for (int tries = 0;; ++tries) {
        mode_t mode = 0;
        std::string root = impl_->root(letter, &mode);
        if (!root.empty() && !(writing && host_write_protected(root, mode))) {
            if (found) *found = root;
            return true;
        }
        // Drive not ready (2) or write-protected (0), in the data area, with
        // fail, retry and ignore allowed.
        uint16_t code = root.empty() ? 2 : 0;
        uint16_t ax = uint16_t(((writing ? 0x01 : 0) | 0x06 | 0x38) << 8 | uint8_t(letter - 'A'));
        HardErrAction action = criterr_ ? criterr_(ax, code) : HardErrAction::Fail;
        // A handler that keeps asking to retry would hang the call for good.
        if (action == HardErrAction::Retry && tries < 3) continue;
        if (action == HardErrAction::Abort) m_.power_off(0);
        errno_ = kFileNotFound;
        return false;
    }
}

}  // namespace pc
