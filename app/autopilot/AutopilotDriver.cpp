#include "autopilot/AutopilotDriver.h"

#include "core/Engine.h"
#include "log/Log.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "time/Time.h"

#include <cmath>
#include <string>

namespace Orv::Wardhopper::App {
namespace {

// Frames between two looks for a city that is not built yet.
constexpr int LookEvery = 10;

} // namespace

AutopilotDriver::AutopilotDriver(AutopilotTuning tuning)
    : _tuning(tuning)
    , _nextReport(tuning.reportEvery)
{
}

void AutopilotDriver::Awake()
{
    _pilot.emplace(Engine().Input(), _tuning);
}

void AutopilotDriver::OnEnable()
{
    Engine().Scenes().SceneUnloaded.Subscribe(this, &AutopilotDriver::Forget);
}

void AutopilotDriver::OnDisable()
{
    Engine().Scenes().SceneUnloaded.Unsubscribe(this, &AutopilotDriver::Forget);
}

void AutopilotDriver::Forget(const Kiln::Scene&)
{
    // Whatever scene went, the city may have gone with it: look again.
    _sight.reset();
    _lookWait = 0;
}

void AutopilotDriver::Update()
{
    const float dt = Engine().Time().DeltaTime();
    if (!_sight) {
        if (_lookWait-- > 0)
            return;
        _lookWait = LookEvery;
        const Kiln::SceneManager& scenes = Engine().Scenes();
        _sight = AutopilotSight::Look(scenes);
        if (!_sight)
            return;
        Kiln::Log::Info("autopilot: playing");
    }
    _pilot->Step(*_sight, dt);

    _played += dt;
    if (_tuning.reportEvery <= 0.0f)
        return;
    // Summed frame times drift below whole seconds: a millisecond of slack keeps the lines on the minute.
    if (_played + 1e-3f >= _nextReport) {
        _nextReport += _tuning.reportEvery;
        const Autopilot::Counts& n = _pilot->Tally();
        Kiln::Log::Info("autopilot: " + std::to_string(std::lround(_played)) + " s, money "
            + std::to_string(_sight->Money()) + ", hospital level " + std::to_string(_sight->HospitalLevel()) + ", "
            + std::string(_pilot->Doing()) + "; " + std::to_string(n.taps) + " taps, " + std::to_string(n.stuck)
            + " times stuck, " + std::to_string(n.givenUp) + " goals given up");
    }
}

AutopilotDriver& StartAutopilot(Kiln::Engine& engine, AutopilotTuning tuning)
{
    Kiln::GameObject& object = engine.Scenes().PersistentScene().CreateObject("Autopilot");
    return object.AddComponent<AutopilotDriver>(tuning);
}

} // namespace Orv::Wardhopper::App
