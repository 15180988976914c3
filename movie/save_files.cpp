// A save's temporaries and the files they replace. A temporary keeps its
// file's name and swaps the extension for "$" and the extension's first
// two letters (NAME12.pic is written as NAME12.$pi): the movie's own files
// never have such a name, and the name stays as short as the file's.
#include "movie/save_files.h"

#include <cstdio>
#include <cstring>

#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "pc/pc.h"

namespace {

// The sheet, the background and a picture for every frame record.
constexpr size_t kMostFiles = 2 + kFrameRecords;
constexpr size_t kNameSize = sizeof(ExposureSheet::moviePath) + 8;

struct Pending {
    char final[kNameSize];
    char temporary[kNameSize];
};
Pending pending[kMostFiles];
size_t pendingCount = 0;

}  // namespace

void save_files_begin() { pendingCount = 0; }

bool save_file_temporary(const char* final, char* out, size_t size) {
    if (pendingCount == kMostFiles) return false;
    const char* dot = std::strrchr(final, '.');
    const char* slash = std::strrchr(final, '\\');
    if (!dot || (slash && dot < slash)) return false;
    Pending& p = pending[pendingCount];
    int n = std::snprintf(p.temporary, sizeof p.temporary, "%.*s.$%.2s", int(dot - final), final, dot + 1);
    if (n < 0 || size_t(n) >= sizeof p.temporary || size_t(n) >= size) return false;
    if (std::snprintf(p.final, sizeof p.final, "%s", final) >= int(sizeof p.final)) return false;
    std::memcpy(out, p.temporary, size_t(n) + 1);
    ++pendingCount;
    return true;
}

void save_files_discard() {
    for (size_t i = 0; i < pendingCount; ++i) pc::dos_remove(pending[i].temporary);
    pendingCount = 0;
}

bool save_files_commit() {
    for (size_t i = 0; i < pendingCount; ++i) {
        const Pending& p = pending[i];
        // No old file is no error: the first save into a folder has none.
        pc::dos_remove(p.final);
        if (pc::dos_rename(p.temporary, p.final) != 0) {
            for (size_t j = i; j < pendingCount; ++j) pc::dos_remove(pending[j].temporary);
            pendingCount = 0;
            return false;
        }
    }
    pendingCount = 0;
    return true;
}
