#pragma once
// BareBulletMirror: a bare Bullet world of the same world as the engine's loaded scenes, to set
// beside the engine's physics step in a benchmark.
//
// Read once, from what the engine's components expose: every collider in the world (static or
// on a body, solid or trigger, with its world pose and its scaled size) and every running body
// (dynamic or kinematic, mass, gravity, rotation locks, friction). Static colliders become
// sleeping static objects; triggers keep the no-contact-response flag, so Bullet does the same
// broad and narrow phase for them; a body's solid colliders become the children of its compound
// shape and its triggers objects of their own carried along each step, as in our world.
//
// Set up as our world sets up Bullet (gravity, resting depth, no forced bounding box refresh,
// continuous collision of dynamic bodies by their thinnest half extent), with one overlap filter
// of a few lines that any Bullet user would write: a body's own parts never meet, and solid
// pairs where nothing can be pushed are skipped. None of our layer: no transform sync, no
// trigger manifold clearing, no pooled compound algorithms, no manifold scan, no events.
//
// Each Step drives the bare bodies like the engine's: every bare body is put where its engine
// body stands, with its velocities, then Bullet steps once. So both worlds see the same pairs
// and the same motions whatever the game does with its bodies.
//
// The mirror reads the world as it is when built: objects the game switches on or off later are
// not followed. Matches() tells whether the engine's world still holds as many bodies and
// colliders as were mirrored.
#include <cstddef>
#include <memory>

namespace Kiln {
class PhysicsWorld;
class SceneManager;
} // namespace Kiln

namespace Bench {

class BareBulletMirror {
public:
    explicit BareBulletMirror(const Kiln::SceneManager& scenes);
    ~BareBulletMirror();
    BareBulletMirror(const BareBulletMirror&) = delete;
    BareBulletMirror& operator=(const BareBulletMirror&) = delete;

    // Copies the engine bodies' poses and velocities, carries the body triggers, steps dt once.
    void Step(float dt);

    std::size_t StaticCount() const; // static colliders, triggers included
    std::size_t StaticTriggerCount() const;
    std::size_t BodyCount() const;
    std::size_t BodyColliderCount() const; // solid children and triggers of the bodies
    bool Matches(const Kiln::PhysicsWorld& engine) const;
    // Pairs the last step found touching: manifolds with a point closer than `slop` metres
    // (triggers: overlapping). A body's solid parts share one Bullet object, so a body touching
    // one thing with two parts counts once here and twice in our world.
    std::size_t TouchingPairCount(float slop = 0.01f) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Bench
