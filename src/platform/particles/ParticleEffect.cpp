/*
 * Keeps the live particles packed at the front of a fixed pool: Emit appends at _count, Simulate
 * ages and moves them, and CollectDraws turns them into world-space draws. PlaySelf restarts the
 * emission clock and releases the burst; Simulate, run from Update, advances that clock until
 * StopSelf or the end of a one-shot cycle clears _emitting. The public calls apply the matching
 * Self methods to this effect and to the list gathered in Awake. Settings enter through Sanitized,
 * and the later arithmetic leans on the ranges it sets.
 */
#include "particles/ParticleEffect.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "random/Random.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "time/Time.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

namespace {

// Shortest looping cycle: a frame (at most 1/3 s) then walks at most a handful of cycles.
constexpr float MinLoopDuration = 0.05f;

// Even over the unit sphere, because equal steps in z cut bands of equal area; z = 0.6 gives a
// ring of radius 0.8. Drawing two angles instead would crowd the poles.
Vector3 RandomDirection(Random& random)
{
    const float z = random.Range(-1.0f, 1.0f);
    const float phi = random.Range(0.0f, 2.0f * Math::Pi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Two unit vectors at right angles to `axis` and to each other.
void Perpendiculars(const Vector3& axis, Vector3& a, Vector3& b)
{
    // A helper nearly parallel to the axis would give a cross product near zero, which cannot be
    // normalised. For axis +y the helper is +x, giving a = +z and b = +x.
    const Vector3 helper = std::abs(axis.y) < 0.99f ? Math::Up : Math::Right;
    a = glm::normalize(glm::cross(helper, axis));
    b = glm::cross(axis, a);
}

ParticleEffectDef Sanitized(ParticleEffectDef def)
{
    // With 0 as the first argument, std::max also turns a NaN into 0; swapping the arguments would
    // let it through.
    def.emitRate = std::max(0.0f, def.emitRate);
    def.burstCount = std::max(0, def.burstCount);
    def.duration = std::max(0.0f, def.duration);
    def.lifetime = std::max(0.0f, def.lifetime);
    def.startSpeedSpread = std::abs(def.startSpeedSpread);
    def.radius = std::max(0.0f, def.radius);
    def.coneAngle = std::clamp(def.coneAngle, 0.0f, 180.0f);
    def.maxParticles = std::max(1, def.maxParticles);
    // Emit normalises this direction, so one shorter than about 1e-6 is replaced before it can
    // yield NaNs.
    if (glm::dot(def.coneDirection, def.coneDirection) < 1e-12f)
        def.coneDirection = Math::Up;
    return def;
}

} // namespace

ParticleEffect::ParticleEffect() : ParticleEffect(ParticleEffectDef{}) {}

ParticleEffect::ParticleEffect(const ParticleEffectDef& def) { SetDefinition(def); }

ParticleEffect::~ParticleEffect()
{
    // Normally gone already: switching off (which every unload does) unregisters.
    if (_registered)
        Engine().Render().Remove(*this);
}

// Leaves _emitting as it was: an effect that is emitting carries on under the new settings from
// the start of a cycle, without a fresh burst.
void ParticleEffect::SetDefinition(const ParticleEffectDef& def)
{
    _def = Sanitized(def);
    _particles.assign(static_cast<std::size_t>(_def.maxParticles), Particle{});
    _count = 0;
    _cycleTime = 0.0f;
    _emitDebt = 0.0f;
}

void ParticleEffect::Awake()
{
    // Descendants only: a second effect on this same object is a sibling, not a child.
    for (const GameObject* child : Object().Children())
        child->GetComponentsInChildren<ParticleEffect>(_children, false);
}

void ParticleEffect::OnEnable()
{
    if (!_registered) {
        Engine().Render().Add(*this);
        _registered = true;
    }
    if (_def.playOnAwake)
        Play();
}

// Touches this effect alone, unlike Stop and Clear; the children keep their own state.
void ParticleEffect::OnDisable()
{
    StopSelf();
    ClearSelf();
    if (_registered) {
        Engine().Render().Remove(*this);
        _registered = false;
    }
}

void ParticleEffect::Play()
{
    PlaySelf();
    for (ParticleEffect* child : _children)
        child->PlaySelf();
}

void ParticleEffect::Stop()
{
    StopSelf();
    for (ParticleEffect* child : _children)
        child->StopSelf();
}

void ParticleEffect::Clear()
{
    ClearSelf();
    for (ParticleEffect* child : _children)
        child->ClearSelf();
}

bool ParticleEffect::IsPlaying() const
{
    if (IsPlayingSelf())
        return true;
    return std::any_of(_children.begin(), _children.end(), [](const ParticleEffect* c) { return c->IsPlayingSelf(); });
}

bool ParticleEffect::IsAlive() const
{
    if (IsAliveSelf())
        return true;
    return std::any_of(_children.begin(), _children.end(), [](const ParticleEffect* c) { return c->IsAliveSelf(); });
}

// Particles still out from an earlier play stay, so the burst gets only the room left in the pool.
void ParticleEffect::PlaySelf()
{
    if (!IsRunning() || _emitting)
        return;
    _emitting = true;
    _cycleTime = 0.0f;
    _emitDebt = 0.0f;
    Emit(_def.burstCount);
}

void ParticleEffect::StopSelf() { _emitting = false; }

void ParticleEffect::ClearSelf() { _count = 0; }

// The floor keeps Simulate's loop finite: a looping cycle of zero length would take steps of 0 and
// never use up the frame. A one-shot may be 0, since its first pass ends emission.
float ParticleEffect::CycleDuration() const
{
    return _def.looping ? std::max(_def.duration, MinLoopDuration) : _def.duration;
}

void ParticleEffect::Update() { Simulate(Engine().Time().DeltaTime()); }

// Emission comes after the move, so new particles stay at age 0 where they were born until the
// next call.
void ParticleEffect::Simulate(float dt)
{
    // Most effects stand idle nearly all the time (nothing out, nothing to emit).
    if (_count == 0 && !_emitting)
        return;
    // Local particles keep their velocity in the object's turned frame, so world gravity is turned
    // back into it.
    Vector3 gravity = _def.gravity;
    if (_def.space == ParticleSpace::Local)
        gravity = glm::inverse(Transform().Rotation()) * gravity;

    // Age and move what is out; the dead are replaced by the last live one (order is not kept).
    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= _def.lifetime) {
            // The index stays put so that the particle moved into this slot is aged in the same
            // pass.
            p = _particles[static_cast<std::size_t>(--_count)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    // Emission walks the frame cycle by cycle so a loop's burst and a one-shot's end fall where
    // they should even in a long frame.
    float remaining = dt;
    // With a looping cycle of 1 s, 0.9 s already gone and dt = 0.3, the first pass covers 0.1 s
    // and releases the burst, and the second covers the other 0.2 s.
    while (_emitting && remaining > 0.0f) {
        const float cycle = CycleDuration();
        const float step = std::min(remaining, std::max(0.0f, cycle - _cycleTime));
        _emitDebt += _def.emitRate * step;
        // Whole particles leave and the fraction waits: at 10 per second and 0.016 s frames the
        // debt grows by 0.16, so the seventh frame reaches 1.12, emits one and keeps 0.12.
        // Particles a full pool refuses are not owed again.
        const int due = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(due);
        Emit(due);
        _cycleTime += step;
        remaining -= step;
        if (_cycleTime >= cycle) {
            if (_def.looping) {
                _cycleTime = 0.0f;
                Emit(_def.burstCount);
            } else {
                _emitting = false;
            }
        }
    }
}

void ParticleEffect::Emit(int count)
{
    if (count <= 0 || _count >= _def.maxParticles)
        return;
    // The number and order of draws below decide what a seeded run repeats; adding or reordering
    // one changes all later results from the generator.
    Random& random = Context::Current().Random();
    const bool world = _def.space == ParticleSpace::World;
    const glm::mat4 toWorld = world ? Transform().LocalToWorld() : glm::mat4(1.0f);
    const Quaternion rotation = world ? Transform().Rotation() : Math::Identity();

    Vector3 axis{0.0f}, across1{0.0f}, across2{0.0f};
    float cosRim = 1.0f;
    if (_def.shape == ParticleShape::Cone) {
        axis = glm::normalize(_def.coneDirection);
        Perpendiculars(axis, across1, across2);
        cosRim = std::cos(_def.coneAngle * Math::Deg2Rad);
    }

    for (int k = 0; k < count && _count < _def.maxParticles; ++k) {
        Vector3 offset{0.0f};
        Vector3 direction{0.0f};
        switch (_def.shape) {
        case ParticleShape::Point:
            direction = RandomDirection(random);
            break;
        case ParticleShape::Sphere:
            direction = RandomDirection(random);
            // Cube root keeps the points even through the volume rather than crowding the centre.
            offset = direction * (_def.radius * std::cbrt(random.Value()));
            break;
        case ParticleShape::Cone: {
            // Even in the cosine means even over the cap of directions. For a 60 degree cone
            // cosRim is 0.5, so a draw of 0.5 gives 0.75, about 41 degrees off the axis.
            const float cosTheta = Math::Lerp(1.0f, cosRim, random.Value());
            const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
            const float phi = random.Range(0.0f, 2.0f * Math::Pi);
            direction = axis * cosTheta + (across1 * std::cos(phi) + across2 * std::sin(phi)) * sinTheta;
            if (_def.radius > 0.0f) {
                // The square root spreads points evenly over the disc: a draw of 0.25 lands at
                // half the radius, which encloses a quarter of the area.
                const float r = _def.radius * std::sqrt(random.Value());
                const float psi = random.Range(0.0f, 2.0f * Math::Pi);
                offset = (across1 * std::cos(psi) + across2 * std::sin(psi)) * r;
            }
            break;
        }
        }
        float speed = _def.startSpeed;
        // A spread wider than startSpeed can make the speed negative, sending the particle
        // backwards along its direction.
        if (_def.startSpeedSpread > 0.0f)
            speed += random.Range(-_def.startSpeedSpread, _def.startSpeedSpread);

        Particle& p = _particles[static_cast<std::size_t>(_count++)];
        p.age = 0.0f;
        // The offset takes the whole matrix but the velocity only the rotation, so the object's
        // scale does not alter a world-space speed.
        p.position = world ? Vector3(toWorld * glm::vec4(offset, 1.0f)) : offset;
        p.velocity = (world ? rotation * direction : direction) * speed;
    }
}

void ParticleEffect::CollectDraws(DrawList& list)
{
    const bool local = _def.space == ParticleSpace::Local;
    const glm::mat4 toWorld = local ? Transform().LocalToWorld() : glm::mat4(1.0f);
    // Stands in for a zero lifetime so that the division below cannot be 0 / 0.
    const float lifetime = _def.lifetime > 0.0f ? _def.lifetime : 1.0f;
    for (int i = 0; i < _count; ++i) {
        const Particle& p = _particles[static_cast<std::size_t>(i)];
        const float t = Math::Clamp01(p.age / lifetime);
        ParticleDraw draw;
        // Local positions are converted with the transform at draw time, which is what makes those
        // particles follow the object.
        draw.position = local ? Vector3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        draw.size = Math::Lerp(_def.startSize, _def.endSize, t);
        draw.color = Lerp(_def.startColor, _def.endColor, t);
        list.particles.push_back(draw);
    }
}

} // namespace Kiln
