#include "autopilot/Autopilot.h"

#include "city/layout/CityLayout.h"
#include "input/Input.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Orv::Wardhopper::App {
namespace {

// One finger does everything: joystick drags and taps never overlap.
constexpr int FingerId = 0;

// Steering a whole watch without covering this much ground is being stuck, metres per watch.
constexpr float WatchSeconds = 1.0f;
constexpr float WalkerProgress = 0.3f;
constexpr float CarProgress = 0.6f;
// Tries at one goal before it is given up, and for how long, seconds.
constexpr int StuckTriesPerGoal = 5;
constexpr float GiveUpSeconds = 15.0f;
// A spot found blocked stays blocked this long, seconds.
constexpr float BlockedSeconds = 10.0f;
// A way is planned again after this long, seconds, in case the world moved.
constexpr float WayLifetime = 4.0f;
// Seconds between two shopping trips that found nothing to buy.
constexpr float ShopPause = 30.0f;
// Seconds a trip to a district takes beyond the drive: parking, walking about, picking up.
constexpr float TripOverhead = 15.0f;
// Seconds over which the car's speed is measured.
constexpr float SpeedWindow = 0.25f;
// How hard the car slows when the finger lifts, m/s², a little under its real deceleration so
// it lets go early rather than late.
constexpr float CoastingDeceleration = 10.0f;

// The upgrade rows in the order a tie in price is broken: room in the ambulance and on the back
// first, they pay on every trip.
constexpr int UpgradeOrder[] = { 3, 1, 0, 2 };

Kiln::Vector2 Unit(Kiln::Vector2 v)
{
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Kiln::Vector2 { 0.0f };
}

Kiln::Vector2 Turned(Kiln::Vector2 v, float degrees)
{
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return { c * v.x + s * v.y, -s * v.x + c * v.y };
}

} // namespace

Autopilot::Autopilot(Kiln::Input& finger, AutopilotTuning tuning)
    : _finger(&finger)
    , _tuning(tuning)
{
    _way.reserve(1024);
    _blocked.reserve(64);
    _blockers.reserve(128);
    _givenUp.reserve(64);
    _lying.reserve(64);
}

void Autopilot::Step(const AutopilotSight& sight, float dt)
{
    _dt = dt;
    _time += dt;
    if (_mapOf != &sight.Layout()) {
        _map.emplace(sight.Layout());
        _mapOf = &sight.Layout();
        ResetWay();
    }
    // The car's speed over a short window: its pose moves in physics steps, not every frame.
    _speedWindow += dt;
    if (_speedWindow >= SpeedWindow) {
        const Kiln::Vector2 car = sight.Car();
        _carSpeed = glm::length(car - _lastCar) / _speedWindow;
        _lastCar = car;
        _speedWindow = 0.0f;
    }
    std::erase_if(_blocked, [&](const TimedBlock& b) { return b.until <= _time; });
    std::erase_if(_givenUp, [&](const GivenUp& g) { return g.until <= _time; });

    // A tap is down for one frame, then lifted where it went down.
    if (_fingerState == Finger::Tapping) {
        _finger->InjectEnd(FingerId, _fingerAt);
        ++_counts.touches;
        _fingerState = Finger::Up;
        return;
    }
    if (_tapWait > 0)
        --_tapWait;
    _shopPause = std::max(0.0f, _shopPause - dt);
    Think(sight);
}

void Autopilot::Think(const AutopilotSight& sight)
{
    if (const auto tap = sight.TapToPlay()) {
        _doing = "tapping to play";
        Tap(*tap);
        return;
    }
    if (sight.IsCameraFlying()) {
        // Nothing to steer while the camera is away showing something: wait for it.
        _doing = "watching the camera fly";
        Lift();
        ResetWay();
        return;
    }
    if (sight.IsWalking())
        Walk(sight);
    else
        Drive(sight);
}

void Autopilot::Walk(const AutopilotSight& sight)
{
    const Kiln::Vector2 me = sight.Paramedic();
    const Kiln::Vector2 car = sight.Car();
    if (sight.IsHandingOver() || sight.IsPickingUp()) {
        _doing = sight.IsHandingOver() ? "handing over" : "picking up";
        Lift();
        ResetWay();
        return;
    }
    const int stacked = sight.Stacked();
    const int loaded = sight.Loaded();
    const int room = std::min(sight.StackCapacity() - stacked, sight.AmbulanceCapacity() - loaded - stacked);
    if (Shop(sight, Move::Walking, stacked == 0 && loaded == 0))
        return;

    // The nearest lying patient within walking range of the car.
    sight.LyingPatients(_lying);
    const Kiln::Vector2* nearest = nullptr;
    int nearestDistrict = -1;
    float best = 1e9f;
    for (const auto& [at, district] : _lying) {
        if (glm::length(at - car) > _tuning.walkingRange || IsGivenUp(at))
            continue;
        const float d = glm::length(at - me);
        if (d < best) {
            best = d;
            nearest = &at;
            nearestDistrict = district;
        }
    }

    if (room > 0 && nearest) {
        _doing = "walking to a patient";
        // Should they be taken back on the way in (the walk crosses the district's exit), this
        // is the district to walk into.
        _district = nearestDistrict;
        // Touching it starts the pick-up; standing on it is no harm.
        if (GoTo(sight, *nearest, Move::Walking, 0.2f)) {
            _waitedAt += _dt;
            // Reached and nothing started: it was not for picking up after all.
            if (_waitedAt > 1.5f) {
                GiveUp(*nearest);
                _waitedAt = 0.0f;
            }
        } else {
            _waitedAt = 0.0f;
        }
        return;
    }

    // Nothing out near the car, hands and car empty: walking into the district makes it put its
    // patients out. Once tried, the car takes the paramedic to the next one.
    if (stacked == 0 && loaded == 0 && !_spawnTried) {
        if (_district < 0)
            _district = ChooseDistrict(sight);
        const AutopilotDistrict& d = sight.Districts()[static_cast<std::size_t>(_district)];
        // Too far to walk: the car goes there.
        if (glm::length(d.spawnVolume - car) > _tuning.walkingRange) {
            _spawnTried = true;
            return;
        }
        _doing = "walking into a district";
        // In across the entrance: from the exit's side to a little past the spawn volume.
        const Kiln::Vector2 inward = Unit(d.spawnVolume - d.exit);
        if (GoTo(sight, d.spawnVolume + inward * 1.0f, Move::Walking, 0.5f) || _failed) {
            _waitedAt += _dt;
            if (_waitedAt > 1.0f || _failed) {
                _spawnTried = true;
                _waitedAt = 0.0f;
            }
        }
        return;
    }

    const Kiln::Vector2 door = sight.BackDoor();
    if (_reapproach > 0) {
        // Out of the car's reach and back, so the car notices the paramedic arrive.
        _doing = "stepping away from the car";
        const Kiln::Vector2 away = door - sight.CarForward() * 4.0f;
        if (GoTo(sight, away, Move::Walking, 0.5f) || _failed)
            _reapproach = 0;
        return;
    }
    if (stacked > 0) {
        _doing = "carrying to the back door";
    } else if (const auto enter = sight.EnterButton()) {
        _doing = "getting in";
        if (Tap(*enter)) {
            _spawnTried = false;
            // The drive chooses afresh: the hospital, or the next district.
            _district = -1;
            ResetWay();
        }
        return;
    } else {
        _doing = "walking to the car";
    }
    if (GoTo(sight, door, Move::Walking, 0.25f)) {
        _waitedAt += _dt;
        if (_waitedAt > 2.0f) {
            _reapproach = 1;
            _waitedAt = 0.0f;
        }
    } else {
        _waitedAt = 0.0f;
    }
}

void Autopilot::Drive(const AutopilotSight& sight)
{
    if (sight.IsTransferring()) {
        _doing = "waiting at the hospital";
        Lift();
        ResetWay();
        _waitedAt = 0.0f;
        return;
    }
    if (sight.Loaded() > 0) {
        // A price button or the panel that came up on the way still gets its tap.
        if (Shop(sight, Move::Driving, false))
            return;
        _doing = "driving to the hospital";
        _district = -1;
        if (_reapproach > 0) {
            // Back out of the forecourt, to drive into it again.
            const Kiln::Vector3& hospital = sight.Layout().hospital.center;
            const Kiln::Vector2 outward = Unit(sight.Forecourt() - Kiln::Vector2 { hospital.x, hospital.z });
            const Kiln::Vector2 out = sight.Forecourt() + outward * (sight.ForecourtHalfSize().y + 8.0f);
            if (GoTo(sight, out, Move::Driving, 3.0f) || _failed)
                _reapproach = 0;
            return;
        }
        if (GoTo(sight, sight.Forecourt(), Move::Driving, 1.0f)) {
            _waitedAt += _dt;
            if (_waitedAt > 3.0f) {
                _reapproach = 1;
                _waitedAt = 0.0f;
            }
        }
        return;
    }
    if (Shop(sight, Move::Driving, true))
        return;
    if (_district < 0)
        _district = ChooseDistrict(sight);
    _doing = "driving to a district";
    const Kiln::Vector2 spot = ParkingSpot(sight, _district);
    const bool there = GoTo(sight, spot, Move::Driving, 2.5f);
    if (!there && !_failed)
        return;
    if (_failed) {
        // No way to that district by car: try the next one.
        _nextDistrict = (_district + 1) % static_cast<int>(sight.Districts().size());
        _district = -1;
        return;
    }
    Lift();
    if (_carSpeed > 0.5f)
        return;
    const auto exit = sight.ExitButton();
    if (!exit) {
        // Parked where no way out is offered: this spot will not do for a while.
        _waitedAt += _dt;
        if (_waitedAt > 2.0f) {
            GiveUp(spot);
            _district = -1;
            _waitedAt = 0.0f;
        }
        return;
    }
    {
        _doing = "getting out";
        if (Tap(*exit)) {
            _spawnTried = false;
            _reapproach = 0;
            ResetWay();
        }
    }
}

bool Autopilot::Shop(const AutopilotSight& sight, Move move, bool mayGo)
{
    const int money = sight.Money();
    // A price button that came up and takes taps was affordable when it came up: buy.
    for (const AutopilotLock& lock : sight.Locks())
        if (const auto button = sight.PriceButton(lock)) {
            _doing = "buying a district";
            if (Tap(*button))
                ++_counts.purchases;
            ResetWay();
            return true;
        }
    // The upgrade panel open: the cheapest row it sells, then close it.
    if (sight.IsUpgradePanelOpen()) {
        int row = -1;
        for (const int r : UpgradeOrder) {
            const int price = sight.UpgradePrice(r);
            if (sight.UpgradeButton(r) && price >= 0 && price <= money && (row < 0 || price < sight.UpgradePrice(row)))
                row = r;
        }
        if (row >= 0) {
            _doing = "buying an upgrade";
            if (Tap(*sight.UpgradeButton(row)))
                ++_counts.purchases;
            ResetWay();
            return true;
        }
        if (const auto exit = sight.UpgradePanelExit()) {
            _doing = "closing the upgrade panel";
            if (Tap(*exit))
                _shopPause = ShopPause;
            return true;
        }
    }
    if (!mayGo || _shopPause > 0.0f)
        return false;

    // A district first when one is affordable: it opens more patients than any upgrade.
    const AutopilotLock* buy = nullptr;
    for (const AutopilotLock& lock : sight.Locks())
        if (sight.IsLocked(lock.district) && lock.price <= money && !IsGivenUp(lock.stand)
            && (!buy || lock.price < buy->price))
            buy = &lock;
    if (buy) {
        _doing = "going to buy a district";
        if (move == Move::Walking) {
            if (GoTo(sight, buy->stand, Move::Walking, 0.4f) || _failed) {
                _waitedAt += _dt;
                if (_waitedAt > 3.0f || _failed) {
                    GiveUp(buy->stand);
                    _waitedAt = 0.0f;
                }
            }
            return true;
        }
        // By car to the street outside it; if the car does not bring the button up, on foot.
        if (GoTo(sight, ParkingSpot(sight, buy->district), Move::Driving, 2.5f) || _failed) {
            Lift();
            if (_carSpeed <= 0.5f) {
                _waitedAt += _dt;
                if (const auto exit = sight.ExitButton(); exit && _waitedAt > 1.0f && Tap(*exit)) {
                    _district = buy->district;
                    _spawnTried = false;
                    _waitedAt = 0.0f;
                    ResetWay();
                }
            }
        }
        return true;
    }

    // Then an upgrade, when one is affordable as the panel last showed its prices.
    if (!sight.HasUpgradeZone())
        return false;
    bool affordable = false;
    for (int r = 0; r < AutopilotSight::UpgradeRows; ++r) {
        const int price = sight.UpgradePrice(r);
        affordable = affordable || (price >= 0 && price <= money && sight.UpgradeLevel(r) < sight.MaxUpgradeLevel());
    }
    if (!affordable)
        return false;
    // Walking, only when the zone is near; otherwise the car goes there after its next delivery.
    if (move == Move::Walking && glm::length(sight.UpgradeZone() - sight.Paramedic()) > _tuning.walkingRange)
        return false;
    _doing = "going to the upgrade zone";
    if (GoTo(sight, sight.UpgradeZone(), move, move == Move::Walking ? 0.5f : 1.5f) || _failed) {
        _waitedAt += _dt;
        // Standing in the zone and no panel: leave it be for a while.
        if (_waitedAt > 3.0f || _failed) {
            _shopPause = ShopPause;
            _waitedAt = 0.0f;
        }
    }
    return true;
}

Kiln::Vector2 Autopilot::ParkingSpot(const AutopilotSight& sight, int index)
{
    const AutopilotDistrict& d = sight.Districts()[static_cast<std::size_t>(index)];
    const Kiln::Vector2 outward = Unit(d.exit - d.spawnVolume);
    Blockers(sight, Move::Driving);
    // Not where the car touches the hospital's forecourt: there it offers no way out.
    const float reach = sight.CarHalfSize().y + 1.5f;
    _blockers.push_back({ sight.Forecourt(), sight.ForecourtHalfSize() + Kiln::Vector2 { reach },
        sight.Layout().hospital.turn, false });
    // On the street just outside the exit, sliding along it when that spot will not do: the open
    // ground nearest might lie inside the district, where the car has no business.
    const Kiln::Vector2 along { -outward.y, outward.x };
    static constexpr float Out[] = { 3.5f, 5.0f };
    static constexpr float Along[] = { 0.0f, -2.0f, 2.0f, -4.0f, 4.0f, -6.0f, 6.0f };
    for (const float o : Out)
        for (const float a : Along) {
            const Kiln::Vector2 spot = d.exit + outward * o + along * a;
            if (_map->Fits(spot, _tuning.carRadius, _blockers))
                return spot;
        }
    return _map->NearestFit(d.exit + outward * 3.5f, _tuning.carRadius, _blockers);
}

int Autopilot::ChooseDistrict(const AutopilotSight& sight)
{
    const std::span<const AutopilotDistrict> districts = sight.Districts();
    const int count = static_cast<int>(districts.size());
    sight.LyingPatients(_lying);
    const Kiln::Vector2 car = sight.Car();
    // What a trip there is worth per second, roughly: the money lying there (or that walking in
    // will put out) over the drive and the walking about. Ties go to the next in turn, so an
    // even city is played all round.
    int chosen = -1;
    float best = -1.0f;
    for (int k = 0; k < count; ++k) {
        const int i = (_nextDistrict + k) % count;
        const AutopilotDistrict& d = districts[static_cast<std::size_t>(i)];
        if (sight.IsLocked(i) || IsGivenUp(ParkingSpot(sight, i)))
            continue;
        int lying = 0;
        for (const auto& [at, district] : _lying)
            lying += district == i ? 1 : 0;
        const int patients = lying > 0 ? lying : d.spawnAmount;
        const float seconds = glm::length(d.center - car) / 8.0f + TripOverhead;
        const float worth = static_cast<float>(patients * d.value) / seconds;
        if (worth > best + 1e-4f) {
            best = worth;
            chosen = i;
        }
    }
    if (chosen < 0)
        chosen = _nextDistrict % count;
    _nextDistrict = (chosen + 1) % count;
    return chosen;
}

void Autopilot::GiveUp(Kiln::Vector2 goal)
{
    ++_counts.givenUp;
    // Room was made at the start; when it is all taken the oldest goes first.
    if (_givenUp.size() == _givenUp.capacity())
        _givenUp.erase(_givenUp.begin());
    _givenUp.push_back({ goal, _time + GiveUpSeconds });
}

bool Autopilot::IsGivenUp(Kiln::Vector2 goal) const
{
    for (const GivenUp& g : _givenUp)
        if (glm::length(g.goal - goal) < 1.0f)
            return true;
    return false;
}

void Autopilot::ResetWay()
{
    _hasWay = false;
    _planned = false;
    _failed = false;
    _stuckTries = 0;
    _backOffLeft = 0.0f;
    _watchTime = 0.0f;
}

void Autopilot::Blockers(const AutopilotSight& sight, Move move)
{
    _blockers.clear();
    for (const TimedBlock& b : _blocked)
        _blockers.push_back(b.block);
    // The hedged districts stay shut until bought.
    for (const AutopilotLock& lock : sight.Locks())
        for (const LayoutBox& box : sight.Blockers(lock.district))
            if (_blockers.size() < _blockers.capacity())
                _blockers.push_back(
                    { { box.center.x, box.center.z }, { box.size.x * 0.5f, box.size.z * 0.5f }, 0.0f, false });
    // A walker goes round the car; the car has nothing of its own to go round.
    if (move == Move::Walking)
        _blockers.push_back({ sight.Car(), sight.CarHalfSize() + 0.1f, sight.CarTurn(), false });
}

void Autopilot::Plan(const AutopilotSight& sight, Kiln::Vector2 from, Move move)
{
    Blockers(sight, move);
    const float radius = move == Move::Walking ? _tuning.walkerRadius : _tuning.carRadius;
    ++_counts.plans;
    _planned = true;
    _hasWay = _map->FindPath(from, _wayGoal, radius, move == Move::Driving, _blockers, _way);
    if (!_hasWay && !_blocked.empty()) {
        // The spots marked blocked may be what shuts the way: forget them and try once more.
        _blocked.clear();
        Blockers(sight, move);
        _hasWay = _map->FindPath(from, _wayGoal, radius, move == Move::Driving, _blockers, _way);
    }
    _wayIndex = 0;
    _wayAge = 0.0f;
}

bool Autopilot::GoTo(const AutopilotSight& sight, Kiln::Vector2 goal, Move move, float arrive)
{
    const Kiln::Vector2 me = move == Move::Walking ? sight.Paramedic() : sight.Car();
    if (!_planned || _wayMove != move || glm::length(goal - _wayGoal) > 1.0f) {
        const bool sameGoal = _planned && _wayMove == move && glm::length(goal - _wayGoal) <= 3.0f;
        if (!sameGoal) {
            _stuckTries = 0;
            _failed = false;
        }
        _wayMove = move;
        _wayGoal = goal;
        _watchFrom = me;
        _watchTime = 0.0f;
        Plan(sight, me, move);
    }
    if (IsGivenUp(goal)) {
        _failed = true;
        Lift();
        return false;
    }
    if (glm::length(goal - me) <= arrive) {
        Lift();
        _watchTime = 0.0f;
        _watchFrom = me;
        return true;
    }

    // The car cannot stop at once: let go early enough to roll to a stop at the goal.
    if (move == Move::Driving && _carSpeed > 1.5f
        && glm::length(goal - me) <= arrive + _carSpeed * _carSpeed / (2.0f * CoastingDeceleration)) {
        Lift();
        _watchTime = 0.0f;
        _watchFrom = me;
        return false;
    }

    // Backing off after getting stuck.
    if (_backOffLeft > 0.0f) {
        _backOffLeft -= _dt;
        Steer(sight, _backOff);
        if (_backOffLeft <= 0.0f) {
            Plan(sight, me, move);
            _watchFrom = me;
            _watchTime = 0.0f;
        }
        return false;
    }

    _wayAge += _dt;
    if (_wayAge > WayLifetime)
        Plan(sight, me, move);
    if (!_hasWay || _way.empty()) {
        // No way at all: count it as being stuck, so the goal is given up in the end.
        _watchTime += _dt;
        if (_watchTime >= WatchSeconds) {
            _watchTime = 0.0f;
            if (++_stuckTries >= StuckTriesPerGoal) {
                GiveUp(goal);
                _failed = true;
            } else {
                Plan(sight, me, move);
            }
        }
        Lift();
        return false;
    }

    const float radius = move == Move::Walking ? _tuning.walkerRadius : _tuning.carRadius;
    const float reach = move == Move::Walking ? 0.6f : 2.0f;
    while (_wayIndex + 1 < _way.size() && glm::length(_way[_wayIndex] - me) < reach)
        ++_wayIndex;
    // Wandered off the way (pushed, or slid along a wall): plan from here.
    if (glm::length(_way[_wayIndex] - me) > (move == Move::Walking ? 2.5f : 5.0f)) {
        Plan(sight, me, move);
        if (!_hasWay || _way.empty())
            return false;
    }
    // Cut ahead to the furthest point of the way in plain sight, within a few metres.
    const std::size_t lookahead = move == Move::Walking ? 8 : 14;
    std::size_t aim = _wayIndex;
    for (std::size_t j = std::min(_way.size() - 1, _wayIndex + lookahead); j > _wayIndex; --j)
        if (_map->IsClear(me, _way[j], radius * 0.8f, _blockers)) {
            aim = j;
            break;
        }
    // Near the end, straight at the goal when nothing stands between.
    Kiln::Vector2 target = _way[aim];
    if (glm::length(goal - me) < 3.0f)
        target = goal;
    const Kiln::Vector2 direction = Unit(target - me);

    // Progress watch.
    _watchTime += _dt;
    if (_watchTime >= WatchSeconds) {
        const float moved = glm::length(me - _watchFrom);
        if (moved < (move == Move::Walking ? WalkerProgress : CarProgress)) {
            ++_counts.stuck;
            if (++_stuckTries >= StuckTriesPerGoal) {
                GiveUp(goal);
                _failed = true;
                Lift();
                return false;
            }
            // Whatever is in front is in the way: mark it, back off to one side, plan again.
            const float size = move == Move::Walking ? 0.4f : 1.0f;
            if (_blocked.size() < _blocked.capacity())
                _blocked.push_back(
                    { { me + direction * (radius + size), { size, size }, 0.0f, true }, _time + BlockedSeconds });
            _backOffSide = -_backOffSide;
            _backOff = Turned(-direction, 60.0f * static_cast<float>(_backOffSide));
            if (move == Move::Driving)
                _backOff = Turned(direction, 100.0f * static_cast<float>(_backOffSide));
            _backOffLeft = move == Move::Walking ? 0.5f : 1.0f;
            // The finger may have gone down on something that came up under it (a price button
            // follows its carrier about the screen): lift it, so the next press looks again.
            Lift();
            _watchFrom = me;
            _watchTime = 0.0f;
            return false;
        }
        _watchFrom = me;
        _watchTime = 0.0f;
    }
    Steer(sight, direction);
    return false;
}

void Autopilot::Steer(const AutopilotSight& sight, Kiln::Vector2 direction)
{
    const Kiln::Vector2 screen = sight.Screen();
    // The joystick reads screen right as world +x and screen up as world +z.
    const Kiln::Vector2 at = _stickHome + direction * (_tuning.push * screen.y);
    if (_fingerState == Finger::Up) {
        // A finger that goes down on a button never steers: find open ground for it.
        static constexpr Kiln::Vector2 Elsewhere[] = { { 0.5f, 0.5f }, { 0.5f, 0.75f }, { 0.3f, 0.6f }, { 0.7f, 0.6f },
            { 0.5f, 0.4f }, { 0.5f, 0.9f }, { 0.5f, 0.1f }, { 0.15f, 0.9f } };
        _stickHome = screen * _tuning.stickHome;
        for (std::size_t i = 0; sight.IsOverUi(_stickHome) && i < std::size(Elsewhere); ++i)
            _stickHome = screen * Elsewhere[i];
        _finger->InjectBegin(FingerId, _stickHome);
        _fingerAt = _stickHome;
        _fingerState = Finger::Steering;
        ++_counts.touches;
        return;
    }
    if (_fingerState != Finger::Steering || at == _fingerAt)
        return;
    _finger->InjectMove(FingerId, at);
    _fingerAt = at;
    ++_counts.touches;
}

void Autopilot::Lift()
{
    if (_fingerState == Finger::Up)
        return;
    _finger->InjectEnd(FingerId, _fingerAt);
    _fingerState = Finger::Up;
    ++_counts.touches;
}

bool Autopilot::Tap(Kiln::Vector2 at)
{
    if (_fingerState != Finger::Up) {
        Lift();
        return false;
    }
    if (_tapWait > 0)
        return false;
    _finger->InjectBegin(FingerId, at);
    _fingerAt = at;
    _fingerState = Finger::Tapping;
    _tapWait = _tuning.tapPause;
    ++_counts.touches;
    ++_counts.taps;
    return true;
}

} // namespace Orv::Wardhopper::App
