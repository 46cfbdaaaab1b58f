#pragma once
// InputWatchdog: bounds the time of each fuzz input and keeps the input that kills the process.
// An input that runs past the limit, or dies in a signal or a sanitizer report, is written to
// `<folder>/layout-fuzz-death.json` and its label (seed and input number) printed before the
// process ends, so the finding can be replayed even though the run could not go on.
//
// One at a time: the signal handlers and the sanitizer's death callback reach the watched input
// through process-wide state.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Orv::Wardhopper::Fuzz {

class InputWatchdog {
public:
    InputWatchdog(std::chrono::milliseconds limit, const std::string& folder);
    ~InputWatchdog();
    InputWatchdog(const InputWatchdog&) = delete;
    InputWatchdog& operator=(const InputWatchdog&) = delete;

    // Watches `input` (which must outlive End) until End.
    void Begin(const std::string& input, const std::string& label);
    void End();

    const std::string& DeathPath() const { return _deathPath; }

private:
    void Watch();

    std::chrono::milliseconds _limit;
    std::string _deathPath;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _watching = false;
    bool _stopping = false;
    std::chrono::steady_clock::time_point _began;
    std::thread _thread;
};

} // namespace Orv::Wardhopper::Fuzz
