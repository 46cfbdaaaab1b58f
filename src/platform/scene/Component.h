#pragma once
// Component: a piece of behaviour on a scene object.
//
// Lifecycle, as the engine calls it:
// - Awake: once, when the object is first active in hierarchy (whether or not this component is
//   enabled), followed at once by OnEnable if the component is enabled.
// - OnEnable / OnDisable: each time the component starts / stops running, i.e. when
//   "enabled && object active in hierarchy" flips, through its own switch or any ancestor's.
// - Start: once, in the next frame's start phase, before its first FixedUpdate and Update, only if
//   the component is running then.
// - FixedUpdate each physics step, Update each frame, LateUpdate after every frame's updates and
//   tweens; only while running, and only for components that override them.
// - Trigger and contact hooks: after each physics step, see physics/Collider.h.
//
// Hooks are public so the engine can tell which ones a component overrides.
#include "routine/Routine.h"

#include <cstdint>
#include <type_traits>

namespace Kiln {

class Collider;
class Engine;
class GameObject;
class Transform;
struct Collision;

namespace Detail {
enum Phase : std::uint8_t { PhaseFixedUpdate = 0, PhaseUpdate = 1, PhaseLateUpdate = 2, PhaseCount = 3 };
// Physics hooks, past the phase bits: the world hands an event only to components that hear it.
constexpr std::uint8_t HookTrigger = 1u << 3; // OnTriggerEnter or OnTriggerExit
constexpr std::uint8_t HookCollision = 1u << 4; // OnCollisionEnter or OnCollisionExit
constexpr std::uint8_t HookCollisionStay = 1u << 5;
} // namespace Detail

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& Object() const { return *_object; }
    Kiln::Transform& Transform() const;
    Kiln::Engine& Engine() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in hierarchy: its hooks are being called.
    bool IsRunning() const { return _running; }
    // Overrides one of the physics hooks in `hooks` (Detail::HookTrigger and the like).
    bool Hears(std::uint8_t hooks) const { return (_hookMask & hooks) != 0; }

    virtual void Awake() { }
    virtual void OnEnable() { }
    virtual void OnDisable() { }
    virtual void Start() { }
    virtual void FixedUpdate() { }
    virtual void Update() { }
    virtual void LateUpdate() { }
    virtual void OnTriggerEnter(Collider& other) { }
    virtual void OnTriggerExit(Collider& other) { }
    virtual void OnCollisionEnter(const Collision& collision) { }
    virtual void OnCollisionStay(const Collision& collision) { }
    virtual void OnCollisionExit(const Collision& collision) { }

    // Starts a routine owned by this component; it runs at once up to its first wait. It ends
    // when stopped by handle, when it finishes, or when this component's object is switched off
    // (disabling only the component leaves it running).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Kiln::Engine;

    // Brings _running in line with "enabled && object active in hierarchy", raising the hooks.
    void RefreshRunning();
    void WakeIfNeeded();

    GameObject* _object = nullptr;
    std::uint8_t _hookMask = 0; // bit per Detail::Phase and Detail::Hook... the component overrides
    bool _enabled = true;
    bool _awake = false;
    bool _running = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    std::int32_t _phaseSlot[Detail::PhaseCount] = { -1, -1, -1 };
    std::int32_t _startSlot = -1;
};

namespace Detail {
// Which per-phase hooks T overrides: &T::Update names Component::Update unless T (or a base
// between) declares its own.
template <class T> constexpr std::uint8_t HookMaskOf()
{
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= 1u << PhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= 1u << PhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= 1u << PhaseLateUpdate;
    using TriggerHook = void (Component::*)(Collider&);
    using CollisionHook = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter),
                      TriggerHook> || !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>)
        mask |= HookTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter),
                      CollisionHook> || !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>)
        mask |= HookCollision;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>)
        mask |= HookCollisionStay;
    return mask;
}
} // namespace Detail

} // namespace Kiln
