#pragma once
// Inside physics/ only: turns the pairs found touching in each step into enter, stay and exit
// events, by comparing them with the pairs of the step before.
//
// A step: BeginScan, Note for every touching point Bullet reports, then Diff, which queues the
// events. Pairs and events name colliders by id (stable while a collider is in the world) and
// carry their join generation, so events of a collider that left and came back are recognised
// as stale. Everything is reserved up front: steady steps never grow a list.
#include "physics/BulletConvert.h"
#include "physics/Collision.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kiln {
class Collider;
}

namespace Kiln::PhysicsDetail {

enum class PairEventKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

// Two colliders that touch, keyed by their ids (lower first).
struct TouchingPair {
    std::uint64_t key;
    std::int32_t low;
    std::int32_t high;
    bool trigger;
    std::int32_t contactBegin; // contact normals point toward `low`
    std::int32_t contactCount;
};

struct PairEvent {
    PairEventKind kind;
    std::int32_t low;
    std::int32_t high;
    std::uint32_t lowGeneration;
    std::uint32_t highGeneration;
    std::int32_t contactBegin; // into Contacts()
    std::int32_t contactCount;
};

class PairTracker {
public:
    explicit PairTracker(std::size_t reservedPairs);

    void BeginScan()
    {
        _found.clear();
        _foundContacts.clear();
    }

    // One touching point between the colliders with ids `id0` and `id1` (Bullet's body 0 and 1).
    // Points of a pair come in runs, one run per manifold.
    void Note(std::int32_t id0, std::int32_t id1, bool trigger, const btManifoldPoint& p)
    {
        const bool swapped = id1 < id0;
        const std::int32_t low = swapped ? id1 : id0;
        const std::int32_t high = swapped ? id0 : id1;
        const std::uint64_t key = (std::uint64_t(std::uint32_t(low)) << 32) | std::uint32_t(high);
        if (_found.empty() || _found.back().key != key)
            _found.push_back({ key, low, high, trigger, static_cast<std::int32_t>(_foundContacts.size()), 0 });
        TouchingPair& pair = _found.back();
        if (trigger || pair.contactCount >= Collision::MaxContacts)
            return;
        // Bullet's normal points from body 1 toward body 0; ours toward the lower id.
        Vector3 normal = FromBt(p.m_normalWorldOnB);
        if (swapped)
            normal = -normal;
        _foundContacts.push_back(
            { FromBt(0.5f * (p.m_positionWorldOnA + p.m_positionWorldOnB)), normal, p.getDistance() });
        ++pair.contactCount;
    }

    // Two colliders found overlapping without Bullet (a trigger volume and a body's collider).
    void NoteOverlap(std::int32_t id0, std::int32_t id1)
    {
        const std::int32_t low = id1 < id0 ? id1 : id0;
        const std::int32_t high = id1 < id0 ? id0 : id1;
        const std::uint64_t key = (std::uint64_t(std::uint32_t(low)) << 32) | std::uint32_t(high);
        _found.push_back({ key, low, high, true, static_cast<std::int32_t>(_foundContacts.size()), 0 });
    }

    // Merges this step's points into one sorted entry per pair, compares the pairs with the last
    // step's and queues the differences. `colliders` is the world's table by id (null where free).
    void Diff(const std::vector<Collider*>& colliders);

    // Silently forgets every pair a collider is in (it left the world).
    void Purge(std::int32_t id);

    void ClearEvents() { _events.clear(); }
    const std::vector<PairEvent>& Events() const { return _events; }
    // The points events point into; valid until the next Diff.
    const std::vector<ContactPoint>& Contacts() const { return _contacts; }
    // Pairs touching after the last Diff.
    std::size_t TouchingCount() const { return _touching.size(); }

private:
    void Queue(const std::vector<Collider*>& colliders, PairEventKind kind, const TouchingPair& p, bool withContacts);

    std::vector<TouchingPair> _found; // this step's scan, one entry per manifold and pair
    std::vector<TouchingPair> _current; // this step's pairs, sorted
    std::vector<TouchingPair> _touching; // the pairs touching after the last step, sorted
    std::vector<ContactPoint> _foundContacts;
    std::vector<ContactPoint> _contacts; // points of `_touching`, what events point into
    std::vector<PairEvent> _events;
};

} // namespace Kiln::PhysicsDetail
