/*
 * Measures how long the process has run and how much memory it holds, and logs both at debug
 * level. On Linux the figures are parsed from /proc into stack buffers; elsewhere the time counts
 * from static initialisation and there are no memory figures. RunFiguresHook counts frames and
 * decides when to log, while LogFirstFrame keeps its own once-only flag, shared by the whole
 * process.
 */
#include "checks/RunFigures.h"

#include "core/Engine.h"
#include "log/Log.h"
#include "physics/PhysicsWorld.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#endif

namespace Orv::Wardhopper::App {
namespace {

// Taken while the program's statics are set up, before main: the fallback start.
const std::chrono::steady_clock::time_point ProgramStart = std::chrono::steady_clock::now();

#if defined(__linux__)
// Reads a small /proc file into `buffer` (terminated); false when it cannot.
bool ReadProcFile(const char* path, char* buffer, std::size_t size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // One byte is held back for the terminator; a file longer than the buffer is cut off.
    const ssize_t n = ::read(fd, buffer, size - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    buffer[n] = '\0';
    return true;
}

// The value after "Name:" in /proc/self/status, in KiB; -1 when absent.
std::int64_t StatusField(const char* status, const char* name)
{
    const char* at = std::strstr(status, name);
    // strtoll skips the blanks before the number and stops at the unit after it.
    return at ? std::strtoll(at + std::strlen(name), nullptr, 10) : -1;
}
#endif

// Set by the first call that really logs, whoever makes it.
bool firstFrameLogged = false;

} // namespace

double MillisecondsSinceStart()
{
#if defined(__linux__)
    // Field 22 of /proc/self/stat is the start in clock ticks since boot; CLOCK_BOOTTIME is the
    // same clock. The command name (field 2) may hold spaces, so count from its closing ')'.
    char stat[1024];
    const long ticks = ::sysconf(_SC_CLK_TCK);
    timespec now {};
    if (ticks > 0 && ReadProcFile("/proc/self/stat", stat, sizeof stat) && ::clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        if (const char* close = std::strrchr(stat, ')')) {
            // Skips the bracket and the space after it.
            const char* field = close + 2; // field 3
            // Nineteen steps lead from field 3 to field 22; a missing space ends the walk with
            // null and leads to the fallback.
            for (int i = 3; i < 22 && field; ++i) {
                field = std::strchr(field, ' ');
                if (field)
                    ++field;
            }
            if (field) {
                // At 100 ticks a second, 12345 ticks become 123450 ms after boot.
                const double started = static_cast<double>(std::strtoull(field, nullptr, 10)) / ticks * 1000.0;
                const double since = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1e6 - started;
                if (since >= 0.0)
                    return since;
            }
        }
#endif
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProgramStart).count();
}

bool ResidentMemory(std::int64_t& residentKiB, std::int64_t& peakKiB)
{
#if defined(__linux__)
    char status[4096];
    if (!ReadProcFile("/proc/self/status", status, sizeof status))
        return false;
    residentKiB = StatusField(status, "VmRSS:");
    peakKiB = StatusField(status, "VmHWM:");
    return residentKiB >= 0 && peakKiB >= 0;
#else
    (void)residentKiB;
    (void)peakKiB;
    return false;
#endif
}

void LogFirstFrame()
{
    // With debug logging off the flag stays clear, so a later call can still log.
    if (firstFrameLogged || !Kiln::Log::DebugEnabled())
        return;
    firstFrameLogged = true;
    char line[96];
    std::snprintf(line, sizeof line, "first frame on screen after %.0f ms", MillisecondsSinceStart());
    Kiln::Log::Debug(line);
}

bool RunFiguresHook::AfterFrame(Kiln::Engine& engine)
{
    ++_frames;
    if (_headless && _frames == 1)
        LogFirstFrame();
    // Frames are counted, not seconds: frame 7200 logs as minute 2, however long it took to get
    // there.
    if (_frames % FramesPerMinute != 0 || !Kiln::Log::DebugEnabled())
        return true;
    std::int64_t resident = 0, peak = 0;
    // Without memory figures the physics line is left out as well.
    if (!ResidentMemory(resident, peak))
        return true;
    char line[160];
    std::snprintf(line, sizeof line, "memory at game minute %lld: resident %lld KiB, peak %lld KiB",
        static_cast<long long>(_frames / FramesPerMinute), static_cast<long long>(resident),
        static_cast<long long>(peak));
    Kiln::Log::Debug(line);
    const Kiln::PhysicsWorld::PoolUse pools = engine.Physics().PoolPeaks();
    // The buffer is reused, which is fine because the memory line has already been logged.
    std::snprintf(line, sizeof line,
        "physics pools at game minute %lld: manifolds peak %zu of %zu, collision algorithms peak %zu of %zu",
        static_cast<long long>(_frames / FramesPerMinute), pools.manifoldsPeak, pools.manifoldCapacity,
        pools.algorithmsPeak, pools.algorithmCapacity);
    Kiln::Log::Debug(line);
    return true;
}

} // namespace Orv::Wardhopper::App
