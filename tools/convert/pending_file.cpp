#include "tools/convert/pending_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace convert {

PendingFile::~PendingFile() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool PendingFile::create(const std::filesystem::path& output, std::string* error) {
    output_ = output;
    // Letters, digits and one dot only: a name DOS takes as it is.
    std::string pattern = (output.parent_path() / "STPXCONV.XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        *error = "cannot write into " + output.parent_path().string() + ": " + std::strerror(errno);
        return false;
    }
    temp_ = pattern;
    // mkstemp makes the file private; the output gets the usual permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return true;
}

bool PendingFile::commit(std::string* error) {
    if (std::rename(temp_.c_str(), output_.c_str()) != 0) {
        *error = "cannot write " + output_.string() + ": " + std::strerror(errno);
        return false;
    }
    temp_.clear();
    return true;
}

}  // namespace convert
