// Directories and drives: make, change, remove, rename and delete, the
// current drive and directory of each drive, the drive count and free space.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>

#include "pc/dos_host.h"
#include "pc/dos_impl.h"
#include "pc/machine.h"

namespace pc {

namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : "\\") + p;
    return s;
}

// A directory DOS keeps as current must fit its 64-byte answer.
constexpr size_t kMaxCurDir = 63;

uint64_t bytes_of_files(const std::string& root) {
    std::error_code ec;
    uint64_t total = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) total += it->file_size(ec);
    return total;
}

// bytes in clusters of one size: the smallest power of two that keeps the
// count within 16 bits, with sectors of at most 512 bytes.
void as_clusters(uint64_t bytes, DosDiskFree* df) {
    uint64_t unit = 1;
    while (unit < 32768 && bytes / unit > 0xFFFF) unit *= 2;
    df->bytes_per_sector = uint16_t(std::min<uint64_t>(unit, 512));
    df->sectors_per_cluster = uint16_t(unit / df->bytes_per_sector);
    df->avail_clusters = uint16_t(std::min<uint64_t>(bytes / unit, 0xFFFF));
    df->total_clusters = df->avail_clusters;
}

}  // namespace

int Dos::resolve(const char* path, int bad_name, bool writing, Path* p, Target* t) {
    int e = parse(path, p, Parse::Plain);
    if (e) return fail(e == kBadLastName ? bad_name : e);
    std::string root;
    if (!drive_ready(p->drive, writing, &root)) return -1;
    if ((e = locate(*p, t, &root))) return fail(e);
    return 0;
}

int Dos::remove(const char* path) {
    Path p;
    Target t;
    if (resolve(path, kPathNotFound, true, &p, &t)) return -1;
    if (!t.exists) return fail(kFileNotFound);
    if (!t.is_file || t.read_only) return fail(kAccessDenied);
    impl_->before_change(t.host);
    if (::unlink(t.host.c_str()) != 0) return fail(dos_error_from_host(errno, false));
    impl_->after_change(t.host, false);
    return 0;
}

int Dos::rename(const char* from, const char* to) {
    Path a, b;
    Target ta, tb;
    int e = parse(from, &a, Parse::Plain);
    if (e) return fail(e == kBadLastName ? kPathNotFound : e);
    e = parse(to, &b, Parse::Plain);
    if (e) return fail(e == kBadLastName ? kAccessDenied : e);
    if (a.drive != b.drive) return fail(kNotSameDevice);
    std::string root;
    if (!drive_ready(a.drive, true, &root)) return -1;
    if ((e = locate(a, &ta, &root))) return fail(e);
    if (!ta.exists) return fail(kFileNotFound);
    if (a.parts.empty()) return fail(kAccessDenied);
    if ((e = locate(b, &tb, &root))) return fail(e);
    if (tb.exists || b.parts.empty()) return fail(kAccessDenied);
    impl_->before_change(ta.host);
    impl_->before_change(tb.host);
    if (::rename(ta.host.c_str(), tb.host.c_str()) != 0)
        return fail(dos_error_from_host(errno, true));
    impl_->after_change(ta.host, false);
    impl_->after_change(tb.host, true);
    if (ta.is_dir) impl_->forget_folder(ta.host);
    return 0;
}

int Dos::mkdir(const char* path) {
    Path p;
    Target t;
    if (resolve(path, kAccessDenied, true, &p, &t)) return -1;
    if (t.exists) return fail(kAccessDenied);
    impl_->before_change(t.host);
    if (::mkdir(t.host.c_str(), 0777) != 0) return fail(dos_error_from_host(errno, true));
    impl_->after_change(t.host, true);
    impl_->folder_made(t.host);
    return 0;
}

int Dos::rmdir(const char* path) {
    Path p;
    Target t;
    if (resolve(path, kPathNotFound, true, &p, &t)) return -1;
    if (!t.exists || !t.is_dir) return fail(kPathNotFound);
    if (p.parts.empty()) return fail(kAccessDenied);
    if (impl_->drives[p.drive].cwd == p.parts) return fail(kCurrentDir);
    impl_->before_change(t.host);
    if (::rmdir(t.host.c_str()) != 0) return fail(dos_error_from_host(errno, true));
    impl_->after_change(t.host, false);
    impl_->forget_folder(t.host);
    return 0;
}

int Dos::chdir(const char* path) {
    Path p;
    Target t;
    if (resolve(path, kPathNotFound, false, &p, &t)) return -1;
    if (!t.exists || !t.is_dir || joined(p.parts).size() > kMaxCurDir) return fail(kPathNotFound);
    // The path's own drive, which need not be the current one.
    impl_->drives[p.drive].cwd = p.parts;
    return 0;
}

unsigned Dos::getdrive() const { return unsigned(impl_->current - 'A' + 1); }

void Dos::setdrive(unsigned drive, unsigned* ndrives) {
    // A letter with no drive behind it leaves the current drive as it was,
    // which is how a program tells the drives that exist.
    if (drive >= 1 && drive <= 26 && impl_->drives.count(char('A' + drive - 1)))
        impl_->current = char('A' + drive - 1);
    if (ndrives) *ndrives = impl_->last_drive;
}

int Dos::getcurdir(unsigned drive, char* dir) {
    char letter = drive == 0 ? impl_->current : char('A' + drive - 1);
    auto it = impl_->drives.find(letter);
    if (drive > 26 || it == impl_->drives.end() || !dir) return fail(kInvalidDrive);
    std::string s = joined(it->second.cwd);
    memcpy(dir, s.c_str(), s.size() + 1);
    return 0;
}

int Dos::getdiskfree(unsigned drive, DosDiskFree* df) {
    if (!df) return fail(kInvalidDrive);
    *df = DosDiskFree{};
    char letter = drive == 0 ? impl_->current : char('A' + drive - 1);
    auto it = impl_->drives.find(letter);
    if (drive > 26 || it == impl_->drives.end()) return fail(kInvalidDrive);
    std::string root;
    if (!drive_ready(letter, false, &root)) return -1;
    auto set = free_bytes_.find(letter);
    if (set != free_bytes_.end()) {
        uint64_t used = bytes_of_files(root);
        uint64_t room = uint64_t(set->second.bytes) + set->second.used;
        as_clusters(room > used ? room - used : 0, df);
        return 0;
    }
    struct statvfs vfs;
    if (statvfs(root.c_str(), &vfs) != 0) return fail(kFileNotFound);
    uint64_t total = uint64_t(vfs.f_blocks) * vfs.f_frsize;
    uint64_t avail = uint64_t(vfs.f_bavail) * vfs.f_frsize;
    // Clusters of 512-byte sectors, no more of them than a 16-bit count
    // holds: a large host disk shows as a full 2 GB one, and the product of
    // the three fields fits a 32-bit number.
    constexpr uint64_t kSector = 512, kMaxClusters = 0xFFFF;
    uint64_t spc = 1;
    while (spc < 64 && total / (spc * kSector) > kMaxClusters) spc *= 2;
    df->bytes_per_sector = uint16_t(kSector);
    df->sectors_per_cluster = uint16_t(spc);
    df->total_clusters = uint16_t(std::min(total / (spc * kSector), kMaxClusters));
    df->avail_clusters = uint16_t(std::min(avail / (spc * kSector), kMaxClusters));
    return 0;
}

void Dos::set_free_bytes(char letter, uint32_t bytes) {
    auto it = impl_->drives.find(letter);
    uint64_t used = it == impl_->drives.end() ? 0 : bytes_of_files(host_real_root(it->second.folder));
    free_bytes_[letter] = FreeBytes{bytes, used};
}

}  // namespace pc
