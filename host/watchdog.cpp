#include "host/watchdog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace host {

Watchdog::Watchdog(double seconds, int status, std::string log_path, std::string program) {
    thread_ = std::thread([this, seconds, status, log_path = std::move(log_path), program = std::move(program)] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return done_; })) return;
        // The program's thread is stuck and still owns the machine's log, so
        // the last line goes to the file on its own: every line there has
        // been flushed whole.
        if (!log_path.empty()) {
            if (FILE* f = fopen(log_path.c_str(), "a")) {
                fputs("stop timeout\n", f);
                fclose(f);
            }
        }
        fflush(stdout);
        fprintf(stderr, "%s: timed out, the program never came back\n", program.c_str());
        _exit(status);
    });
}

Watchdog::~Watchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

}  // namespace host
