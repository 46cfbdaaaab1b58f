#pragma once
// AmbulanceCapacityMarker: the ambulance's load as text, "aboard/capacity" (3/5), in white. It
// follows the ambulance's loads and its hand-over at the hospital, and shows the new capacity
// when an upgrade grows it. When the paramedic touches a patient while the ambulance is full it
// shakes: the body swells to 1.35 (0.34 s, out-quint) with the text turning red, shrinks back to 1
// (0.3 s) and the text turns white again (0.1 s). A new shake kills the running one where it is and
// starts from scale 1 and the text's colour of that moment. Subscribed only while enabled; keep it
// on an object that stays on while the marker itself is hidden, or it misses the loads.
#include "event/Event.h"
#include "scene/Component.h"
#include "tween/SequenceHandle.h"

namespace Kiln {
class GameObject;
class TextLabel;
} // namespace Kiln

namespace Orv::Wardhopper {

class Ambulance;
class PatientsStacker;

class AmbulanceCapacityMarker : public Kiln::Component {
public:
    static constexpr float ShakeScale = 1.35f;
    static constexpr float SwellTime = 0.34f;
    static constexpr float ShrinkTime = 0.3f;
    static constexpr float WhitenTime = 0.1f;

    bool IsShaking() const { return _noMoreRoomSequence.IsPlaying(); }

    // Scene data. The capacity event is the upgrades' OnAmbulansCapacityGrow; unset, capacity
    // changes show with the next load.
    void SetCapacityText(Kiln::TextLabel* text) { _capacityText = text; }
    void SetAmbulance(Ambulance* ambulance) { _ambulance = ambulance; }
    void SetMarkerBody(Kiln::GameObject* body) { _markerBody = body; }
    void SetStaker(PatientsStacker* stacker) { _staker = stacker; }
    void SetCapacityGrowEvent(Kiln::Event<>* onAmbulansCapacityGrow) { _upgrades = onAmbulansCapacityGrow; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ShowCount(int count);
    void OnCapacityGrow();
    void Shake();

    Kiln::TextLabel* _capacityText = nullptr;
    Ambulance* _ambulance = nullptr;
    Kiln::GameObject* _markerBody = nullptr;
    PatientsStacker* _staker = nullptr;
    Kiln::Event<>* _upgrades = nullptr;
    Kiln::SequenceHandle _noMoreRoomSequence;
};

} // namespace Orv::Wardhopper
