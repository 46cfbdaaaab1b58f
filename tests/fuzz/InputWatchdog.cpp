#include "InputWatchdog.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Set by AddressSanitizer and UndefinedBehaviorSanitizer builds; absent (null) in others.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace Orv::Wardhopper::Fuzz {
namespace {

// Read from a signal handler: plain pointers, set before each input, never freed while set.
const std::string* g_input = nullptr;
const std::string* g_label = nullptr;
const char* g_deathPath = nullptr;

constexpr int Signals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

// Only async-signal-safe calls: open, write, close.
void WriteDeath(const char* why)
{
    if (!g_input || !g_deathPath)
        return;
    const int fd = ::open(g_deathPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        std::size_t done = 0;
        while (done < g_input->size()) {
            const ssize_t n = ::write(fd, g_input->data() + done, g_input->size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    const auto say = [](const char* text) { [[maybe_unused]] const ssize_t n = ::write(2, text, std::strlen(text)); };
    say("\nlayout fuzz: ");
    say(why);
    say(" on ");
    say(g_label ? g_label->c_str() : "an input");
    say("; the input is in ");
    say(g_deathPath);
    say("\n");
    g_input = nullptr; // once
}

void OnSignal(int signal)
{
    WriteDeath("the process died of a signal");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnSanitizerDeath()
{
    WriteDeath("a sanitizer stopped the process");
}

} // namespace

InputWatchdog::InputWatchdog(std::chrono::milliseconds limit, const std::string& folder)
    : _limit(limit)
    , _deathPath(folder + "/layout-fuzz-death.json")
{
    g_deathPath = _deathPath.c_str();
    // Under the sanitizers their own handlers report the fault; the callback keeps the input.
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(OnSanitizerDeath);
    else
        for (const int s : Signals)
            std::signal(s, OnSignal);
    _thread = std::thread([this] { Watch(); });
}

InputWatchdog::~InputWatchdog()
{
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nullptr);
    else
        for (const int s : Signals)
            std::signal(s, SIG_DFL);
    g_input = nullptr;
    g_label = nullptr;
    g_deathPath = nullptr;
}

void InputWatchdog::Begin(const std::string& input, const std::string& label)
{
    const std::lock_guard lock(_mutex);
    g_input = &input;
    g_label = &label;
    _watching = true;
    _began = std::chrono::steady_clock::now();
}

void InputWatchdog::End()
{
    const std::lock_guard lock(_mutex);
    _watching = false;
    g_input = nullptr;
    g_label = nullptr;
}

void InputWatchdog::Watch()
{
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        _wake.wait_for(lock, std::chrono::milliseconds(50));
        if (_watching && std::chrono::steady_clock::now() - _began > _limit) {
            // A hang cannot be stopped from outside the thread that hangs; the process ends,
            // with the input kept.
            WriteDeath("an input ran past its time limit");
            std::fflush(stderr);
            std::_Exit(124);
        }
    }
}

} // namespace Orv::Wardhopper::Fuzz
