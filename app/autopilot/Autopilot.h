#pragma once
// Autopilot: a player inside the program. Once a frame it looks at the game through an
// AutopilotSight (const: what a player sees) and moves one finger through Kiln::Input's injected
// touches, the path the window's mouse and fingers take. It holds no pointer to anything of the
// game it could change: the only thing it writes is the finger.
//
// It plays the first loop over and over: tap "TAP TO PLAY"; walk into a district and pick up its
// lying patients until the stack or the ambulance is full (or none lie near the car); hand them
// over at the back door; get in; drive to the hospital's forecourt and wait while they walk in;
// drive on to the district with patients (or the next one, to make it put them out); get out and
// walk again. On a first run it follows the tutorial (waiting while the camera flies). With empty
// hands and an empty car it spends: on the next hedged district it can afford (its price button
// comes up by the hedge), else in the upgrade zone on the cheapest row it can afford.
//
// Ways round buildings come from an AutopilotMap of the layout. Progress is watched: steering a
// whole second without getting anywhere marks the spot in front as blocked, backs off to one side
// and plans again; a goal that cannot be reached after several tries is given up for a while.
//
// The same sight and the same touches give the same play: nothing here reads a clock or chance.
#include "autopilot/AutopilotMap.h"
#include "autopilot/AutopilotSight.h"

#include "math/Math.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Kiln {
class Input;
}

namespace Orv::Wardhopper::App {

struct AutopilotTuning {
    // Where the steering finger goes down, as fractions of the screen from the bottom-left: open
    // ground above the car buttons and below the top of the screen's counters.
    Kiln::Vector2 stickHome { 0.5f, 0.64f };
    // How far the finger pushes from where it went down, as a fraction of the screen's height.
    float push = 0.09f;
    // Half widths planned with, metres: a little more than the bodies' own, so ways keep clear.
    float walkerRadius = 0.45f;
    float carRadius = 1.8f;
    // Patients further than this from the parked car are left for a drive, metres.
    float walkingRange = 26.0f;
    // Frames between a tap and the next one, so a screen has time to answer.
    int tapPause = 20;
    // Game seconds between two progress lines in the log (money, hospital level, what it does);
    // 0: none. Each line allocates its text, so measurements of steady frames switch them off.
    float reportEvery = 60.0f;
};

class Autopilot {
public:
    // `finger` is the input the touches go to; the game must read that same input.
    explicit Autopilot(Kiln::Input& finger, AutopilotTuning tuning = {});

    // One look and at most one touch event. Call once a frame with the frame's time, seconds.
    void Step(const AutopilotSight& sight, float dt);

    // What it is doing, for logs and tests.
    std::string_view Doing() const { return _doing; }

    struct Counts {
        std::int64_t touches = 0; // injected touch events
        std::int64_t taps = 0;
        std::int64_t stuck = 0; // times it found itself stuck and backed off
        std::int64_t givenUp = 0; // goals given up
        std::int64_t plans = 0;
        std::int64_t purchases = 0; // taps on a buy or price button
    };
    const Counts& Tally() const { return _counts; }

private:
    enum class Finger : std::uint8_t { Up, Steering, Tapping };
    enum class Move : std::uint8_t { Walking, Driving };

    void Think(const AutopilotSight& sight);
    void Walk(const AutopilotSight& sight);
    void Drive(const AutopilotSight& sight);

    // Steers toward `goal`; true once within `arrive` metres (the finger is then lifted).
    // Sets _failed when the goal was given up.
    bool GoTo(const AutopilotSight& sight, Kiln::Vector2 goal, Move move, float arrive);
    void Plan(const AutopilotSight& sight, Kiln::Vector2 from, Move move);
    void Blockers(const AutopilotSight& sight, Move move);
    void ResetWay();

    void Steer(const AutopilotSight& sight, Kiln::Vector2 direction);
    void Lift();
    bool Tap(Kiln::Vector2 at);

    // Spending: taps a price button or an upgrade row that is up and affordable, closes the panel
    // when done; with `mayGo` (hands and car empty) goes to a district it can buy, else to the
    // upgrade zone when an upgrade is affordable. True when it took this frame.
    bool Shop(const AutopilotSight& sight, Move move, bool mayGo);
    // Where the car waits for the paramedic by district `index`: on the street outside its exit.
    Kiln::Vector2 ParkingSpot(const AutopilotSight& sight, int index);
    // The district to drive to: the one whose patients are worth most for the drive, lying there
    // or to be put out by walking in.
    int ChooseDistrict(const AutopilotSight& sight);
    // Leaves `goal` alone for a while.
    void GiveUp(Kiln::Vector2 goal);
    bool IsGivenUp(Kiln::Vector2 goal) const;

    Kiln::Input* _finger;
    AutopilotTuning _tuning;
    std::optional<AutopilotMap> _map;
    const CityLayout* _mapOf = nullptr;

    Finger _fingerState = Finger::Up;
    Kiln::Vector2 _fingerAt { 0.0f };
    Kiln::Vector2 _stickHome { 0.0f }; // where the steering finger went down, pixels
    int _tapWait = 0;

    float _time = 0.0f; // seconds of play seen
    float _dt = 0.0f;
    std::string_view _doing = "waiting";

    // The way being followed.
    bool _hasWay = false;
    // A way was looked for since the goal was last set; when none was found, the search is not
    // run again every frame (a failed search walks the whole map) but once per watch period.
    bool _planned = false;
    Move _wayMove = Move::Walking;
    Kiln::Vector2 _wayGoal { 0.0f };
    std::vector<Kiln::Vector2> _way;
    std::size_t _wayIndex = 0;
    float _wayAge = 0.0f;
    bool _failed = false;

    // Progress: where the mover stood when the current watch began.
    Kiln::Vector2 _watchFrom { 0.0f };
    float _watchTime = 0.0f;
    int _stuckTries = 0;
    float _backOffLeft = 0.0f;
    Kiln::Vector2 _backOff { 0.0f };
    int _backOffSide = 1;

    struct TimedBlock {
        AutopilotBlocker block;
        float until;
    };
    std::vector<TimedBlock> _blocked; // spots found blocked, forgotten after a while
    std::vector<AutopilotBlocker> _blockers; // this search's
    struct GivenUp {
        Kiln::Vector2 goal;
        float until;
    };
    std::vector<GivenUp> _givenUp;

    // Play state the autopilot keeps in mind, as a player would.
    int _district = -1; // where the car was last parked for
    int _nextDistrict = 0; // the next to try when none has patients out
    bool _spawnTried = false; // walked into _district's spawn volume since parking
    float _waitedAt = 0.0f; // seconds spent waiting for something where it stands
    int _reapproach = 0; // stepping away from the car to come at it again
    float _shopPause = 0.0f; // seconds before shopping is thought of again
    Kiln::Vector2 _lastCar { 0.0f };
    float _speedWindow = 0.0f;
    float _carSpeed = 0.0f; // m/s
    std::vector<std::pair<Kiln::Vector2, int>> _lying;

    Counts _counts;
};

} // namespace Orv::Wardhopper::App
