#pragma once
// Keeps the running routines and resumes them in the frame's routine phase.
// Stopping a routine that is executing right now (it switched its own object off) takes effect
// when it next suspends; its frame is freed then, never under its own feet.
#include "routine/Routine.h"

#include <vector>

namespace Kiln {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    // Resumes every routine whose wait is over.
    void Resume();

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        std::uint64_t id;
        double dueTime;
        std::int64_t dueFrame;
        bool dead;
        bool running; // inside its resume right now (possibly several, nested)
    };
    // Runs the routine to its next wait and records when it is due; false when it has finished.
    bool Step(std::size_t index);
    void Compact();

    const Time* _time;
    std::vector<Entry> _entries;
    std::uint64_t _nextId = 0;
    int _executing = 0; // routines on the call stack
    int _iterating = 0;
    bool _dirty = false;
};

} // namespace Kiln
