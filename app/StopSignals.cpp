#include "StopSignals.h"

#include <csignal>
#include <cstddef>
#include <iterator>

#include <signal.h>

namespace Orv::Wardhopper::App {
namespace {

constexpr int Handled[] = { SIGTERM, SIGINT, SIGHUP };

// What a handler may write: one lock-free flag.
volatile std::sig_atomic_t caught = 0;
// Which of Handled have our handler (an ignored one is left alone); set before any is installed.
bool installed[std::size(Handled)] = {};

extern "C" void NoteSignal(int signal)
{
    caught = signal;
    // Any further one of them ends the game at once. (sigaction may be called in a handler.)
    for (std::size_t i = 0; i < std::size(Handled); ++i) {
        if (!installed[i])
            continue;
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(Handled[i], &fallback, nullptr);
    }
}

} // namespace

void StopSignals::Install()
{
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : Handled)
        sigaddset(&action.sa_mask, signal);
    // Interrupted reads and writes (the store's, the log's) go on.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Handled); ++i) {
        struct sigaction current {};
        installed[i] = ::sigaction(Handled[i], nullptr, &current) == 0 && current.sa_handler != SIG_IGN;
    }
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        if (installed[i])
            ::sigaction(Handled[i], &action, nullptr);
}

int StopSignals::Caught()
{
    return caught;
}

void StopSignals::ReRaise()
{
    const int signal = caught;
    if (signal == 0)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

const char* StopSignals::Name(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace Orv::Wardhopper::App
