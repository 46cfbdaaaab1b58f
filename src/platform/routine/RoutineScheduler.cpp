#include "routine/RoutineScheduler.h"

#include "time/Time.h"

#include <algorithm>

namespace Kiln {

RoutineScheduler::RoutineScheduler(const Time& time)
    : _time(&time)
{
    _entries.reserve(64);
    // The frames' blocks are made now, with the engine, rather than by the first routine of play.
    RoutineFramePool::Shared();
}

RoutineScheduler::~RoutineScheduler()
{
    for (Entry& e : _entries)
        if (e.handle)
            e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner)
{
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    const std::uint64_t id = ++_nextId;
    _entries.push_back({ h, owner, id, 0.0, 0, false, false });
    Step(_entries.size() - 1);
    if (_iterating == 0 && _dirty)
        Compact();
    return RoutineHandle { id };
}

bool RoutineScheduler::Step(std::size_t index)
{
    Routine::Handle h = _entries[index].handle;
    h.promise().waitKind = Routine::promise_type::WaitKind::None;
    _entries[index].running = true;
    ++_executing;
    try {
        h.resume();
    } catch (...) {
        // The body threw: it is finished; the error goes on to whoever drove the frame.
        --_executing;
        // The handle is cleared before destroy, which runs the destructors of the body's locals;
        // if one calls back into the scheduler, it finds a dead entry with nothing left to free.
        Entry& e = _entries[index];
        e.running = false;
        e.dead = true;
        e.handle = {};
        h.destroy();
        _dirty = true;
        throw;
    }
    --_executing;
    // Starting routines inside the body may have grown the list; the index still holds.
    Entry& e = _entries[index];
    e.running = false;
    if (e.dead || h.done()) {
        e.dead = true;
        e.handle = {};
        h.destroy();
        _dirty = true;
        return false;
    }
    const auto& promise = h.promise();
    if (promise.waitKind == Routine::promise_type::WaitKind::Seconds && promise.waitSeconds > 0.0f) {
        // The wait counts from the moment of suspension: 0.5 seconds begun at 10.0 is due at 10.5.
        // A dueFrame of 0 tells Resume to compare times instead of frames.
        e.dueTime = _time->Now() + promise.waitSeconds;
        e.dueFrame = 0;
    } else {
        // One frame, a zero wait, or an awaitable of another kind: the next frame.
        e.dueTime = 0.0;
        e.dueFrame = _time->FrameCount() + 1;
    }
    return true;
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    if (!handle)
        return;
    for (Entry& e : _entries) {
        if (e.id != handle.id)
            continue;
        if (e.dead)
            return;
        e.dead = true;
        _dirty = true;
        // A routine that is running right now is freed when it suspends (see Step).
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
        break;
    }
    if (_iterating == 0 && _executing == 0 && _dirty)
        Compact();
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner)
{
    if (_entries.empty())
        return;
    for (Entry& e : _entries)
        if (e.owner == owner && !e.dead)
            Stop(RoutineHandle { e.id });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    for (const Entry& e : _entries)
        if (e.id == handle.id)
            return !e.dead;
    return false;
}

std::size_t RoutineScheduler::RunningCount() const
{
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::Resume()
{
    ++_iterating;
    struct Leave {
        RoutineScheduler* s;
        ~Leave()
        {
            if (--s->_iterating == 0 && s->_dirty)
                s->Compact();
        }
    } leave { this };
    const double now = _time->Now();
    const std::int64_t frame = _time->FrameCount();
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = _entries[i];
        if (e.dead)
            continue;
        const bool due = e.dueFrame > 0 ? frame >= e.dueFrame : now + 1e-6 >= e.dueTime;
        if (due)
            Step(i);
    }
}

void RoutineScheduler::Compact()
{
    if (_executing != 0)
        return;
    _entries.erase(
        std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.dead; }), _entries.end());
    _dirty = false;
}

} // namespace Kiln
