#pragma once
// AutopilotDriver: runs an Autopilot inside the engine's frame. A component on an object of the
// persistent scene (it outlives every scene load), whose Update looks at the loaded city and lets
// the autopilot inject its touch for the next frame's input poll, one frame later than what it
// saw, as a person's finger would be.
//
// It is the only link between the autopilot and the engine: it hands the autopilot a const sight
// of the city and the engine's Input, nothing else.
#include "autopilot/Autopilot.h"
#include "autopilot/AutopilotSight.h"

#include "scene/Component.h"

#include <optional>

namespace Kiln {
class Engine;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper::App {

class AutopilotDriver : public Kiln::Component {
public:
    explicit AutopilotDriver(AutopilotTuning tuning = {});

    const Autopilot& Pilot() const { return *_pilot; }
    // The sight of the current city, once there is one.
    const AutopilotSight* Sight() const { return _sight ? &*_sight : nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Forget(const Kiln::Scene& scene);

    AutopilotTuning _tuning;
    std::optional<Autopilot> _pilot;
    std::optional<AutopilotSight> _sight;
    int _lookWait = 0;
    float _played = 0.0f; // seconds
    float _nextReport = 0.0f; // seconds of play at which the next progress line is due
};

// Puts an AutopilotDriver on a new object of the engine's persistent scene and returns it. Call
// once the engine exists, before or after the first scene load.
AutopilotDriver& StartAutopilot(Kiln::Engine& engine, AutopilotTuning tuning = {});

} // namespace Orv::Wardhopper::App
