#pragma once
// CarMovement: drives the ambulance's rigid body from the joystick. The car always drives forward
// along its own facing: it turns toward the joystick's heading at a rate, gains speed while the
// heading is roughly ahead (less than about 113.6 degrees off) and loses it otherwise; it never
// reverses.
//
// - Update reads the joystick (also while SlowDown is set, which then discards the heading).
// - Every physics step turns the body toward the heading; every second enabled physics step is a
//   move step that changes the speed by one step's worth of Acceleration or deceleration, raises
//   OnDirectionChanged (only with a heading) and then OnStartMoving or OnStopMoving, and sets the
//   body's velocity to forward x speed plus a constant push down. Between move steps the body
//   keeps the velocity it was given.
// - Start and stop events report a state: they come on every move step, not only on changes.
//
// Starts disabled in the city (the joystick is shared with the paramedic); getting in enables it.
// While disabled the body is left to the physics engine.
#include "event/Event.h"
#include "math/Math.h"
#include "scene/Component.h"

#include <cstdint>

namespace Kiln {
class Rigidbody;
}

namespace Orv::Wardhopper {

class TouchInput;

class CarMovement : public Kiln::Component {
public:
    // Raised on every move step that speeds up.
    Kiln::Event<> OnStartMoving;
    // Raised on every move step that slows down (also with no heading, and at speed 0).
    Kiln::Event<> OnStopMoving;
    // Raised on every move step with a heading: (heading, the car's right direction), before the
    // start or stop event of that step.
    Kiln::Event<Kiln::Vector3, Kiln::Vector3> OnDirectionChanged;

    // Speed cap, world units per second; upgrades raise it.
    float MaxSpeed() const { return _maxSpeed; }
    void SetMaxSpeed(float speed) { _maxSpeed = speed; }
    // Speed gained per second of step time while speeding up; upgrades raise it.
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration) { _acceleration = acceleration; }
    // While true the joystick is ignored: the car coasts to a stop (hospital transfer, tutorial).
    bool SlowDown() const { return _slowDown; }
    void SetSlowDown(bool slowDown) { _slowDown = slowDown; }

    // Scene data.
    void SetInput(TouchInput* input) { _input = input; }
    // Turning rate factor, per second: the fraction of the way to the heading turned per second.
    float RotationSpeed() const { return _rotationSpeed; }
    void SetRotationSpeed(float rate) { _rotationSpeed = rate; }
    // Speed lost per second of step time while slowing.
    float Deceleration() const { return _deceleration; }
    void SetDeceleration(float deceleration) { _deceleration = deceleration; }

    float CurrentSpeed() const { return _currentSpeed; }
    Kiln::Vector3 Direction() const { return _direction; }

    // Vertical velocity added on every move step, world units per second: keeps the car on the
    // road over bumps.
    static constexpr float DownwardPush = 4.3f;
    // Headings whose dot product with the facing is at or below this slow the car.
    static constexpr float ReverseThreshold = -0.4f;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Turn();
    void Move();

    TouchInput* _input = nullptr;
    float _rotationSpeed = 0.0f;
    float _deceleration = 0.0f;
    float _maxSpeed = 0.0f;
    float _acceleration = 0.0f;
    Kiln::Rigidbody* _rigidbody = nullptr;
    Kiln::Vector3 _direction { 0.0f };
    Kiln::Quaternion _targetRotation = Kiln::Math::Identity();
    Kiln::Quaternion _deltaRotation = Kiln::Math::Identity();
    float _currentSpeed = 0.0f;
    // Enabled physics steps since the last move step (0 or 1); kept across disabling.
    std::int32_t _frameCounter = 0;
    bool _slowDown = false;
};

} // namespace Orv::Wardhopper
