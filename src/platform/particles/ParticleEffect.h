#pragma once
// ParticleEffect: simple CPU particles, drawn as camera-facing squares.
//
// Rules callers rely on:
// - Play() starts emitting: the burst (if any) leaves at once and the rate runs for the duration,
//   looping or not. Playing an effect that is already emitting changes nothing (no second burst,
//   the cycle is not restarted), so Play() may be called every step.
// - Stop() ends emitting; particles already out live out their lifetime. Stopping a stopped
//   effect is harmless.
// - Play(), Stop() and Clear() act on this effect and on its child effects: the ParticleEffect
//   components found on its active descendants when it woke, in hierarchy order.
// - An effect plays only while it runs: Play() on an effect whose object is off does nothing.
//   Switching it off stops emitting and removes its live particles.
// - Particles are held in a pool of maxParticles made when the effect is built; a full pool drops
//   new particles. Nothing is allocated while playing.
// - Particles advance in Update by the frame's delta time. Random spreads draw from the current
//   context's generator, so a seeded run repeats exactly.
// While running, the effect is a draw source of the engine's render world and appends one
// ParticleDraw per live particle.
#include "math/Math.h"
#include "render/DrawList.h"
#include "scene/Component.h"

#include <cstdint>
#include <vector>

namespace Kiln {

enum class ParticleShape : std::uint8_t {
    Point,  // from the effect's position, in every direction
    Sphere, // from anywhere inside `radius`, outward from the centre
    Cone,   // from a disc of `radius` across the axis, within `coneAngle` of `coneDirection`
};

enum class ParticleSpace : std::uint8_t {
    World, // particles stay where they were emitted when the effect moves (trails)
    Local, // particles move and turn with the effect's object
};

struct ParticleEffectDef {
    float emitRate = 10.0f;  // particles per second while emitting; 0 for bursts only
    int burstCount = 0;      // particles emitted at once at the start of each emission cycle
    float duration = 1.0f;   // seconds of one emission cycle; 0 with looping off: the burst only
    bool looping = true;     // start a new cycle (with its burst) when one ends, until Stop()
    bool playOnAwake = false; // play each time the effect starts running
    float lifetime = 1.0f;   // seconds each particle lives
    float startSpeed = 1.0f; // world units per second along the emission direction
    float startSpeedSpread = 0.0f; // the start speed varies uniformly by up to this, either way
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.0f;     // world units: sphere radius or cone base radius
    float coneAngle = 25.0f; // degrees from the cone's axis to its rim
    Vector3 coneDirection{0.0f, 1.0f, 0.0f}; // cone axis in the effect's local space
    Vector3 gravity{0.0f, 0.0f, 0.0f};        // world units per second squared, world space
    float startSize = 0.2f;  // world units across, at birth
    float endSize = 0.0f;    // world units across, at the end of life
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int maxParticles = 64;   // the pool; at least 1
    ParticleSpace space = ParticleSpace::World;
};

class ParticleEffect : public Component, public IDrawSource {
public:
    ParticleEffect();
    explicit ParticleEffect(const ParticleEffectDef& def);
    ~ParticleEffect() override;

    const ParticleEffectDef& Definition() const { return _def; }
    // Replaces the settings and remakes the pool, dropping live particles. Meant for building
    // the scene, not for play (it allocates).
    void SetDefinition(const ParticleEffectDef& def);

    void Play();
    void Stop();
    // Removes every live particle at once (this effect and its children); emitting goes on.
    void Clear();

    // Emitting, this effect or any child effect.
    bool IsPlaying() const;
    // Emitting or with particles left, this effect or any child effect.
    bool IsAlive() const;
    // Live particles of this effect alone.
    int ParticleCount() const { return _count; }

    // The child effects collected on waking, in hierarchy order.
    const std::vector<ParticleEffect*>& Children() const { return _children; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void CollectDraws(DrawList& list) override;

private:
    struct Particle {
        Vector3 position{0.0f}; // in the simulation space
        Vector3 velocity{0.0f}; // units per second, in the simulation space
        float age = 0.0f;       // seconds
    };

    void PlaySelf();
    void StopSelf();
    void ClearSelf();
    bool IsPlayingSelf() const { return _emitting; }
    bool IsAliveSelf() const { return _emitting || _count > 0; }
    void Emit(int count);
    void Simulate(float dt);
    float CycleDuration() const;

    ParticleEffectDef _def;
    std::vector<Particle> _particles; // sized to maxParticles; the first _count are live
    std::vector<ParticleEffect*> _children;
    int _count = 0;
    float _cycleTime = 0.0f;   // seconds into the current emission cycle
    float _emitDebt = 0.0f;    // particles owed by the rate but not yet emitted (fractional)
    bool _emitting = false;
    bool _registered = false;
};

} // namespace Kiln
