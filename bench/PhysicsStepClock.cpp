#include "PhysicsStepClock.h"

#include "core/Engine.h"
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

namespace Bench {

namespace {

// First in both lists: the end of a step is the start of whatever the frame does next.
class StepCloser final : public Kiln::Component {
public:
    explicit StepCloser(PhysicsStepClock& clock)
        : _clock(&clock)
    {
    }
    void FixedUpdate() override { _clock->Close(); }
    void Update() override { _clock->Close(); }

private:
    PhysicsStepClock* _clock;
};

// Last in the fixed list: what follows it is the step.
class StepOpener final : public Kiln::Component {
public:
    explicit StepOpener(PhysicsStepClock& clock)
        : _clock(&clock)
    {
    }
    void FixedUpdate() override { _clock->Open(); }

private:
    PhysicsStepClock* _clock;
};

} // namespace

void PhysicsStepClock::Install(Kiln::Engine& engine)
{
    engine.Scenes().PersistentScene().CreateObject("Physics step closer").AddComponent<StepCloser>(*this);
}

void PhysicsStepClock::Arm(Kiln::Engine& engine)
{
    if (!_opener) {
        _opener
            = &engine.Scenes().PersistentScene().CreateObject("Physics step opener").AddComponent<StepOpener>(*this);
        return;
    }
    // Switched off and on again, it goes to the end of the list; it has started already.
    _opener->SetEnabled(false);
    _opener->SetEnabled(true);
}

} // namespace Bench
