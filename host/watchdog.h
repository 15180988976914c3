// Ends the process when a headless run is stuck where the front-end's hooks
// never run (a loop that reaches no interrupt window), so that a test run
// always ends.
#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace host {

class Watchdog {
public:
    // After seconds of real time the process ends with status, appending
    // "stop timeout" to the log file when there is one.
    Watchdog(double seconds, int status, std::string log_path, std::string program);
    ~Watchdog();  // the run ended in time: stand down
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace host
