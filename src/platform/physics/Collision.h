#pragma once
// What the contact hooks (Component::OnCollisionEnter / Stay / Exit) are handed: the other
// collider, its body, which of ours it touches and the touching points. The value lives only for
// the call; copy what you need.
#include "math/Math.h"

#include <array>

namespace Kiln {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vector3 point { 0.0f }; // world position, metres, midway between the two surfaces
    Vector3 normal { 0.0f }; // unit; points from the other collider toward this one
    float separation = 0.0f; // metres between the surfaces; negative while they overlap
};

struct Collision {
    // A pair of convex shapes touches in at most this many points at once.
    static constexpr int MaxContacts = 4;

    Collider* collider = nullptr; // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's body; null when it is static
    Collider* thisCollider = nullptr; // ours: the collider it touches (on this object or under this body)
    int contactCount = 0; // 0 in OnCollisionExit
    std::array<ContactPoint, MaxContacts> contacts {};

    const ContactPoint& Contact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

} // namespace Kiln
