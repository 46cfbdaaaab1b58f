#pragma once
// ParkingBrake: holds the ambulance where it stands while nobody drives it. The car's body slides
// without friction (so the drive never fights the ground) and nothing else slows it: without the
// brake a car left rolling, or walked into while parked, would glide on to the edge of the world.
//
// Every physics step in which the car's movement is disabled:
// - a car still rolling loses speed as it does when the stick is let go (the movement's
//   deceleration, which the movement applies on every second step: half of it per second);
// - once stopped, the car is held at the spot where it stopped: a push is undone in the next step,
//   so a paramedic running into it moves it by millimetres while pressing and not at all after.
//   Its height is left to the physics engine (it still falls and stands).
// - a car put somewhere else by the game (its transform set) is held at its new place.
// While the movement is enabled the brake does nothing: the driving is the movement's alone.
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {
class Rigidbody;
}

namespace Orv::Wardhopper {

class CarMovement;

class ParkingBrake : public Kiln::Component {
public:
    // Horizontal speed below which a rolling car counts as stopped, m/s.
    static constexpr float StoppedSpeed = 0.05f;

    // Scene data: the car's movement on the same object.
    void SetMovement(CarMovement* movement) { _movement = movement; }

    // True while the car is held at HeldAt.
    bool IsHolding() const { return _holding; }
    Kiln::Vector3 HeldAt() const { return _heldAt; }

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    CarMovement* _movement = nullptr;
    Kiln::Rigidbody* _rigidbody = nullptr;
    bool _holding = false;
    Kiln::Vector3 _heldAt { 0.0f };
};

} // namespace Orv::Wardhopper
