// While one lives, the host refuses to let a file of this process grow past
// a number of bytes, as a full disk would; a refused write fails instead of
// ending the process. Everything is put back when it goes.
#pragma once
#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &was_);
        rlimit limit = was_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok() const { return ok_; }
    // Files may grow again (the destructor does it too).
    void lift() {
        if (lifted_) return;
        setrlimit(RLIMIT_FSIZE, &was_);
        std::signal(SIGXFSZ, oldHandler_);
        lifted_ = true;
    }

private:
    rlimit was_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
    bool lifted_ = false;
};

}  // namespace testsupport
