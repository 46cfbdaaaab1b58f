/*
 * Reduces a step's touching points to one entry per pair and turns the change since the last step
 * into events. Both pair lists are sorted by key, so one merge walk finds the pairs that began,
 * lasted or ended.
 */
#include "physics/PairTracker.h"

#include "physics/Collider.h"

#include <algorithm>

namespace Kiln::PhysicsDetail {

PairTracker::PairTracker(std::size_t reservedPairs)
{
    for (std::vector<TouchingPair>* list : { &_found, &_current, &_touching })
        list->reserve(reservedPairs);
    _foundContacts.reserve(reservedPairs * 2);
    _contacts.reserve(reservedPairs * 2);
    _events.reserve(reservedPairs);
}

void PairTracker::Diff(const std::vector<Collider*>& colliders)
{
    std::sort(_found.begin(), _found.end(), [](const TouchingPair& a, const TouchingPair& b) {
        // Scan order breaks ties, so which points survive the cap below doesn't depend on the
        // sort.
        return a.key != b.key ? a.key < b.key : a.contactBegin < b.contactBegin;
    });
    _current.clear();
    _contacts.clear();
    for (const TouchingPair& f : _found) {
        if (_current.empty() || _current.back().key != f.key)
            _current.push_back({ f.key, f.low, f.high, f.trigger, static_cast<std::int32_t>(_contacts.size()), 0 });
        TouchingPair& merged = _current.back();
        // Runs of 3 and 2 points for one pair leave 4: the whole first run and one from the
        // second.
        for (std::int32_t k = 0; k < f.contactCount && merged.contactCount < Collision::MaxContacts; ++k) {
            _contacts.push_back(_foundContacts[static_cast<std::size_t>(f.contactBegin + k)]);
            ++merged.contactCount;
        }
    }

    _events.clear();
    std::size_t i = 0, j = 0;
    // With keys 3, 5 before and 5, 7 now: 3 exits, 5 stays, 7 enters.
    while (i < _touching.size() || j < _current.size()) {
        if (j == _current.size() || (i < _touching.size() && _touching[i].key < _current[j].key)) {
            const TouchingPair& p = _touching[i++];
            // No contacts: this pair's contactBegin refers to last step's points, already cleared.
            Queue(colliders, p.trigger ? PairEventKind::TriggerExit : PairEventKind::CollisionExit, p, false);
        } else if (i == _touching.size() || _current[j].key < _touching[i].key) {
            const TouchingPair& p = _current[j++];
            Queue(colliders, p.trigger ? PairEventKind::TriggerEnter : PairEventKind::CollisionEnter, p, true);
        } else {
            const TouchingPair& p = _current[j++];
            ++i;
            if (!p.trigger)
                Queue(colliders, PairEventKind::CollisionStay, p, true);
        }
    }
    // Swapping keeps both buffers' capacity and leaves the sorted list for the next Diff.
    _touching.swap(_current);
}

void PairTracker::Queue(
    const std::vector<Collider*>& colliders, PairEventKind kind, const TouchingPair& p, bool withContacts)
{
    const Collider* low = colliders[static_cast<std::size_t>(p.low)];
    const Collider* high = colliders[static_cast<std::size_t>(p.high)];
    if (!low || !high)
        return;
    _events.push_back({ kind, p.low, p.high, low->_generation, high->_generation, p.contactBegin,
        withContacts ? p.contactCount : 0 });
}

void PairTracker::Purge(std::int32_t id)
{
    // Keeps the remaining order, which the merge walk needs; a collider that rejoins while
    // touching enters anew.
    _touching.erase(std::remove_if(_touching.begin(), _touching.end(),
                        [id](const TouchingPair& p) { return p.low == id || p.high == id; }),
        _touching.end());
}

} // namespace Kiln::PhysicsDetail
