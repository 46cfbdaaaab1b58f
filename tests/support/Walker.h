#pragma once
// A test-only walker: moves the rigid body of its own object toward a target at a steady pace,
// one physics step at a time, keeping the body's height (gravity still acts). It drives the body
// directly, so tests can walk a carrier without the joystick.
#include "core/Engine.h"
#include "math/Math.h"
#include "physics/Rigidbody.h"
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "time/Time.h"

#include <glm/geometric.hpp>

namespace Kiln::Testing {

class Walker : public Component {
public:
    void WalkTo(const Vector3& target)
    {
        _target = target;
        _walking = true;
    }
    bool Arrived() const { return !_walking; }
    float speed = 3.0f; // m/s

    void FixedUpdate() override
    {
        Rigidbody* body = Object().GetComponent<Rigidbody>();
        if (!_walking || !body)
            return;
        const Vector3 at = body->Position();
        Vector3 to = _target - at;
        to.y = 0.0f;
        const float step = speed * Engine().Time().FixedDeltaTime();
        const float left = glm::length(to);
        if (left <= step) {
            body->MovePosition({ _target.x, at.y, _target.z });
            _walking = false;
        } else {
            body->MovePosition(at + to / left * step);
        }
    }

private:
    Vector3 _target { 0.0f };
    bool _walking = false;
};

} // namespace Kiln::Testing
