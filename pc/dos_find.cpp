// Find first / find next: DOS wildcards, DOS's attribute rule, names shown
// in upper case, sizes and packed modification times.
#include <ctime>
#include <cstring>

#include "pc/dos_host.h"
#include "pc/dos_impl.h"
#include "pc/machine.h"

namespace pc {

namespace {

// A search record names its search by these bytes and a number.
constexpr uint8_t kMagic[4] = {'D', 'F', 'N', 'D'};
// Searches are never closed by the program; the oldest are forgotten.
constexpr size_t kMaxSearches = 64;

// One field (name or extension): '?' takes one character, or nothing at the
// end of the field, and '*' takes the rest of the field.
bool match_field(const std::string& pat, const std::string& s) {
    size_t i = 0;
    for (char c : pat) {
        if (c == '*') return true;
        if (c == '?') {
            if (i < s.size()) ++i;
            continue;
        }
        if (i >= s.size() || dos_upper(s[i]) != dos_upper(c)) return false;
        ++i;
    }
    return i == s.size();
}

void split_ext(const std::string& name, std::string* base, std::string* ext) {
    size_t dot = name.rfind('.');
    if (name == "." || name == ".." || dot == std::string::npos) {
        *base = name;
        ext->clear();
    } else {
        *base = name.substr(0, dot);
        *ext = name.substr(dot + 1);
    }
}

uint8_t attributes(const Dos::Target& t) {
    if (t.is_dir) return DOS_A_SUBDIR;
    return uint8_t(DOS_A_ARCH | (t.read_only ? DOS_A_RDONLY : 0));
}

// DOS reports normal files always, and hidden, system and directory
// entries only when the search asks for them.
bool wanted(uint8_t attrib, uint8_t asked) {
    return (attrib & (DOS_A_HIDDEN | DOS_A_SYSTEM | DOS_A_SUBDIR) & ~asked) == 0;
}

void fill(const DosSearch::Entry& e, DosFind* f) {
    f->attrib = e.attrib;
    f->wr_time = e.time;
    f->wr_date = e.date;
    f->size = e.size;
    size_t n = std::min(e.name.size(), sizeof f->name - 1);
    memcpy(f->name, e.name.data(), n);
    f->name[n] = 0;
}

}  // namespace

bool dos_match(const std::string& pattern, const std::string& name) {
    std::string pb, pe, nb, ne;
    split_ext(pattern, &pb, &pe);
    split_ext(name, &nb, &ne);
    return match_field(pb, nb) && match_field(pe, ne);
}

void dos_pack_time(int64_t mtime, uint16_t* time, uint16_t* date) {
    time_t t = time_t(mtime);
    struct tm tm {};
    localtime_r(&t, &tm);
    int year = tm.tm_year + 1900;
    if (year < 1980) {
        *time = 0;
        *date = uint16_t(1 << 5 | 1);
        return;
    }
    if (year > 2107) {
        *time = uint16_t(23 << 11 | 59 << 5 | 29);
        *date = uint16_t(127 << 9 | 12 << 5 | 31);
        return;
    }
    *time = uint16_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    *date = uint16_t((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
}

int Dos::findfirst(const char* pattern, uint8_t attrib, DosFind* f) {
    auto none = [this](int code) { return errno_ = code; };
    Path p;
    Target dir;
    if (!f) return none(kPathNotFound);
    int e = parse(pattern, &p, Parse::Pattern);
    if (e) return none(e);
    std::string root;
    if (!drive_ready(p.drive, false, &root)) return errno_;
    if ((e = locate(p, &dir, &root))) return none(e);
    if (!dir.exists || !dir.is_dir) return none(kPathNotFound);

    DosSearch s;
    auto add = [&](const std::string& name, const Target& t) {
        uint8_t a = attributes(t);
        if (!wanted(a, attrib) || !dos_match(p.pattern, name)) return;
        DosSearch::Entry entry{name, a, 0, 0, t.is_dir ? 0 : uint32_t(std::min<uint64_t>(t.size, 0xFFFFFFFF))};
        dos_pack_time(t.mtime, &entry.time, &entry.date);
        s.entries.push_back(entry);
    };
    // A volume label is all such a search could find, and the drives have none.
    if (attrib != DOS_A_VOLID) {
        if (!p.parts.empty()) {
            add(".", dir);
            add("..", dir);
        }
        for (const auto& [name, host] : host_dos_names(dir.host)) {
            std::string real;
            struct stat st;
            if (!host_resolve(root, dir.host + "/" + host, &real, &st)) continue;
            Target t = dos_target(real, st);
            if (t.is_dir || t.is_file) add(name, t);
        }
    }
    if (s.entries.empty()) return none(kNoMoreFiles);

    if (impl_->searches.size() >= kMaxSearches) impl_->searches.erase(impl_->searches.begin());
    uint32_t id = impl_->next_search++;
    memset(f->reserved, 0, sizeof f->reserved);
    memcpy(f->reserved, kMagic, 4);
    memcpy(f->reserved + 4, &id, 4);
    impl_->searches[id] = std::move(s);
    return findnext(f);
}

int Dos::findnext(DosFind* f) {
    uint32_t id = 0;
    if (f && memcmp(f->reserved, kMagic, 4) == 0) memcpy(&id, f->reserved + 4, 4);
    auto it = impl_->searches.find(id);
    if (it == impl_->searches.end()) return errno_ = kNoMoreFiles;
    DosSearch& s = it->second;
    fill(s.entries[s.next++], f);
    if (s.next == s.entries.size()) impl_->searches.erase(it);
    return 0;
}

}  // namespace pc
