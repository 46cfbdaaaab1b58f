#include "core/Engine.h"

#include "core/Context.h"

#include "input/Input.h"
#include "physics/PhysicsWorld.h"
#include "render/RenderBackend.h"
#include "render/RenderWorld.h"
#include "routine/RoutineScheduler.h"
#include "scene/SceneManager.h"
#include "time/Time.h"
#include "tween/TweenRunner.h"
#include "ui/UiSystem.h"

namespace Kiln {

Engine::Engine()
    : _time(std::make_unique<Kiln::Time>()),
      _routines(std::make_unique<RoutineScheduler>(*_time)),
      _tweens(std::make_unique<TweenRunner>()),
      _physics(std::make_unique<PhysicsWorld>(*this)),
      _input(std::make_unique<Kiln::Input>()),
      _render(std::make_unique<RenderWorld>()),
      _ui(std::make_unique<UiSystem>(*this)),
      _scenes(std::make_unique<SceneManager>(*this))
{
    for (PhaseList& list : _phases)
        list.items.reserve(1024);
    _startQueue.reserve(1024);
    // Tweens still moving a scene's objects (or calling back into them) go before the objects.
    _scenes->SceneUnloaded.Subscribe(_tweens.get(), &TweenRunner::KillBoundTo);
    if (Context::HasCurrent())
        Context::Current().SetRunningEngine(this);
}

Engine::~Engine()
{
    // Objects go first: their components still reach the subsystems as they stop.
    _scenes->UnloadAll();
    _scenes.reset();
    if (Context::HasCurrent() && Context::Current().RunningEngine() == this)
        Context::Current().SetRunningEngine(nullptr);
}

void Engine::Frame(float dt)
{
    // Stored writes made during the frame are read back at once and wait for its end.
    ISettingsStore* const settings = Context::HasCurrent() ? &Context::Current().Settings() : nullptr;
    if (settings)
        settings->BeginBatch();

    // Scene loads asked for during the last frame happen here, between frames.
    _scenes->ApplyPendingLoads();

    // Clocks: frame time, smoothed frame time, how many physics steps are due.
    const int fixedSteps = _time->BeginFrame(dt);

    // Touches with their phases, then UI pointer events and button clicks.
    _input->Poll();
    _ui->DispatchPointer(*_input);

    // Start() of every component that began running since the last frame.
    StartPending();

    // Physics steps: FixedUpdate of all, one step, then trigger and contact callbacks.
    for (int step = 0; step < fixedSteps; ++step) {
        _time->EnterFixedStep();
        RunPhase(Detail::PhaseFixedUpdate);
        _physics->Step(Kiln::Time::FixedStep);
        _physics->DispatchEvents();
        _time->LeaveFixedStep();
    }

    // Update of all.
    RunPhase(Detail::PhaseUpdate);

    // Routines whose wait is over.
    _routines->Resume();

    // Tweens and sequences, with their completion callbacks.
    _tweens->Advance(_time->DeltaTime());

    // LateUpdate of all: after every frame's updates.
    RunPhase(Detail::PhaseLateUpdate);

    // The frame's stored writes in one commit: a patient delivered and its pay, a price and what
    // it bought reach the file together, with at most one sync.
    if (settings)
        settings->EndBatch();

    // Drawing, when a back end is attached.
    if (_renderer)
        _renderer->Render(*this);
}

void Engine::StartPending()
{
    // Components switched on by a Start join this same walk.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        if (!c)
            continue;
        _startQueue[i] = nullptr;
        c->_startSlot = -1;
        if (c->_running && !c->_started) {
            c->_started = true;
            c->Start();
        }
    }
    _startQueue.clear();
}

void Engine::RunPhase(Detail::Phase phase)
{
    PhaseList& list = _phases[phase];
    ++list.walking;
    // Components that start running during the walk wait for the next frame. So do those switched
    // on earlier in this frame (by a fixed step, an Update, a routine or a tween): Start comes
    // first, and it runs only in the next frame's start phase.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (!c || !c->_started)
            continue;
        switch (phase) {
        case Detail::PhaseFixedUpdate: c->FixedUpdate(); break;
        case Detail::PhaseUpdate: c->Update(); break;
        case Detail::PhaseLateUpdate: c->LateUpdate(); break;
        case Detail::PhaseCount: break;
        }
    }
    if (--list.walking == 0 && list.holes)
        Compact(phase);
}

void Engine::Compact(Detail::Phase phase)
{
    PhaseList& list = _phases[phase];
    std::size_t write = 0;
    for (std::size_t read = 0; read < list.items.size(); ++read) {
        Component* c = list.items[read];
        if (!c)
            continue;
        c->_phaseSlot[phase] = static_cast<std::int32_t>(write);
        list.items[write++] = c;
    }
    list.items.resize(write);
    list.holes = 0;
}

void Engine::Register(Component& c)
{
    for (int p = 0; p < Detail::PhaseCount; ++p) {
        if (!(c._hookMask & (1u << p)) || c._phaseSlot[p] >= 0)
            continue;
        PhaseList& list = _phases[p];
        c._phaseSlot[p] = static_cast<std::int32_t>(list.items.size());
        list.items.push_back(&c);
    }
}

void Engine::Unregister(Component& c)
{
    for (int p = 0; p < Detail::PhaseCount; ++p) {
        std::int32_t& slot = c._phaseSlot[p];
        if (slot < 0)
            continue;
        PhaseList& list = _phases[p];
        list.items[static_cast<std::size_t>(slot)] = nullptr;
        ++list.holes;
        slot = -1;
        // Holes are closed after each walk, and between walks once they are half the list, so a
        // component switched on and off many times between frames cannot grow it without bound.
        if (list.walking == 0 && list.holes > 16 && list.holes * 2 > list.items.size())
            Compact(static_cast<Detail::Phase>(p));
    }
}

void Engine::QueueStart(Component& c)
{
    if (c._startSlot >= 0)
        return;
    c._startSlot = static_cast<std::int32_t>(_startQueue.size());
    _startQueue.push_back(&c);
}

void Engine::Forget(Component& c)
{
    Unregister(c);
    if (c._startSlot >= 0) {
        _startQueue[static_cast<std::size_t>(c._startSlot)] = nullptr;
        c._startSlot = -1;
    }
    if (_routines)
        _routines->StopAllOwnedBy(&c);
}

std::size_t Engine::RunningCount(Detail::Phase phase) const
{
    std::size_t n = 0;
    for (Component* c : _phases[phase].items)
        n += c != nullptr;
    return n;
}

} // namespace Kiln
