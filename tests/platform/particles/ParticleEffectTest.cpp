// Particle effects: play and stop rules (repeats are harmless, stopped particles live out their
// time), child effects, bursts, rate, lifetime, the pool cap, drawing, and seeded randomness.
#include "support/EngineFixture.h"

#include "particles/ParticleEffect.h"
#include "render/DrawList.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kiln::Testing {
namespace {

// With no rate, the burst is the only source and counts are exact. Zero duration without looping
// ends the emission on the first frame after Play.
ParticleEffectDef BurstOnly(int burst, float lifetime = 0.5f)
{
    ParticleEffectDef def;
    def.emitRate = 0.0f;
    def.burstCount = burst;
    def.duration = 0.0f;
    def.looping = false;
    def.lifetime = lifetime;
    return def;
}

// The pool of 256 is well above the largest uncapped count in these tests, about 60, so the cap
// does not disturb the rate checks.
ParticleEffectDef Stream(float rate, float lifetime = 1.0f)
{
    ParticleEffectDef def;
    def.emitRate = rate;
    def.lifetime = lifetime;
    def.maxParticles = 256;
    return def;
}

// The fixture's name hides the engine's class of the same name, which is why the component is
// written Kiln::ParticleEffect throughout.
class ParticleEffect : public EngineFixture {
protected:
    Kiln::ParticleEffect& MakeEffect(
        const ParticleEffectDef& def, GameObject* parent = nullptr, const char* name = "Effect")
    {
        return Make(name, parent).AddComponent<Kiln::ParticleEffect>(def);
    }

    // Collects from the whole engine, not from one effect. A test that makes several effects in
    // turn has to switch off the earlier ones before it reads this.
    std::vector<ParticleDraw> Draws()
    {
        DrawList list;
        engine.Render().Collect(list);
        return list.particles;
    }
};

TEST_F(ParticleEffect, PlayBurstsOnceAndPlayingAgainChangesNothing)
{
    Kiln::ParticleEffect& effect = MakeEffect(BurstOnly(5));
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(effect.IsAlive());

    // The burst happens inside Play, so the count is 5 before any frame has run.
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.ParticleCount(), 5);
    // Already playing: no second burst.
    effect.Play();
    EXPECT_EQ(effect.ParticleCount(), 5);

    // A burst-only one-shot stops emitting by itself; its particles stay for their lifetime.
    RunFrames(1);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(effect.IsAlive());
    EXPECT_EQ(effect.ParticleCount(), 5);

    // Once it has finished emitting, Play starts a new emission with its own burst.
    effect.Play();
    // The first five are only one frame into their 0.5 s lives, so the new burst adds to them: 5 +
    // 5 = 10.
    EXPECT_EQ(effect.ParticleCount(), 10);
}

TEST_F(ParticleEffect, ParticlesDieAtTheEndOfTheirLifetime)
{
    Kiln::ParticleEffect& effect = MakeEffect(BurstOnly(4, 0.5f));
    effect.Play();
    // The two checks fall at 0.45 s and 0.55 s, about three frames either side of the 0.5 s
    // lifetime, so frame rounding cannot decide the result.
    RunSeconds(0.45f);
    EXPECT_EQ(effect.ParticleCount(), 4);
    RunSeconds(0.1f);
    EXPECT_EQ(effect.ParticleCount(), 0);
    EXPECT_FALSE(effect.IsAlive());
}

TEST_F(ParticleEffect, RateEmitsPerSecondOfPlay)
{
    // Particles live 10 s, so none die during the test and the live count equals the number
    // emitted. The tolerance of one allows for a fraction of a particle still owed, and stays at
    // one in the second check because the error must not build up.
    Kiln::ParticleEffect& effect = MakeEffect(Stream(30.0f, 10.0f));
    effect.Play();
    RunSeconds(1.0f);
    EXPECT_NEAR(effect.ParticleCount(), 30, 1);
    RunSeconds(1.0f);
    EXPECT_NEAR(effect.ParticleCount(), 60, 1);
}

TEST_F(ParticleEffect, StopLetsLiveParticlesFinish)
{
    Kiln::ParticleEffect& effect = MakeEffect(Stream(60.0f, 1.0f));
    effect.Play();
    RunSeconds(0.5f);
    const int live = effect.ParticleCount();
    EXPECT_GT(live, 20);

    effect.Stop();
    effect.Stop(); // harmless
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(effect.IsAlive());
    // The two waits add up to 1.05 s after Stop, just past the 1 s lifetime, so even a particle
    // born in the last frame before Stop is gone by the final check.
    RunSeconds(0.25f);
    EXPECT_GT(effect.ParticleCount(), 0);
    EXPECT_LE(effect.ParticleCount(), live) << "nothing new after Stop";
    RunSeconds(0.8f);
    EXPECT_EQ(effect.ParticleCount(), 0);
    EXPECT_FALSE(effect.IsAlive());
}

TEST_F(ParticleEffect, PlayEveryStepKeepsASteadyStream)
{
    // The movement events call Play every physics step; the stream must neither restart its
    // cycle nor stack bursts.
    ParticleEffectDef def = Stream(20.0f, 10.0f);
    def.burstCount = 3;
    def.duration = 5.0f;
    Kiln::ParticleEffect& effect = MakeEffect(def);
    // Sixty frames are one second: one burst of 3 plus 20 from the rate gives 23. A burst on every
    // Play would give 180 from bursts alone. The 5 s cycle keeps a second, legitimate burst out of
    // the count.
    for (int frame = 0; frame < 60; ++frame) {
        effect.Play();
        RunFrames(1);
    }
    EXPECT_NEAR(effect.ParticleCount(), 3 + 20, 1);
}

TEST_F(ParticleEffect, LoopingBurstsAtEachCycleAndOneShotEnds)
{
    struct Case {
        bool looping;
        float seconds;
        int expected;
        bool playing;
    };
    // Bursts of 3 every 0.5 s cycle, nothing from the rate; particles outlive the test.
    for (const Case c :
        { Case { true, 1.05f, 9, true }, Case { false, 1.05f, 3, false }, Case { false, 0.4f, 3, true } }) {
        // Bursts fall at 0, 0.5 and 1.0 s, so looping gives 3 x 3 = 9 by 1.05 s. A one-shot has
        // the first burst alone and plays until 0.5 s, so it is still playing at 0.4 s.
        ParticleEffectDef def = BurstOnly(3, 10.0f);
        def.duration = 0.5f;
        def.looping = c.looping;
        Kiln::ParticleEffect& effect = MakeEffect(def);
        effect.Play();
        RunSeconds(c.seconds);
        EXPECT_EQ(effect.ParticleCount(), c.expected) << "looping " << c.looping << " after " << c.seconds;
        EXPECT_EQ(effect.IsPlaying(), c.playing) << "looping " << c.looping << " after " << c.seconds;
        effect.Object().SetActive(false);
    }
}

TEST_F(ParticleEffect, PoolCapsLiveParticles)
{
    // The burst of 50 is cut to 10 and fills the pool at once. With 10 s lives no slot comes free
    // within the second, so the 100 particles the rate asks for are dropped.
    ParticleEffectDef def = Stream(100.0f, 10.0f);
    def.burstCount = 50;
    def.maxParticles = 10;
    Kiln::ParticleEffect& effect = MakeEffect(def);
    effect.Play();
    EXPECT_EQ(effect.ParticleCount(), 10);
    RunSeconds(1.0f);
    EXPECT_EQ(effect.ParticleCount(), 10);
    EXPECT_EQ(static_cast<int>(Draws().size()), 10);
}

TEST_F(ParticleEffect, ChildEffectsFollowPlayStopAndClear)
{
    Kiln::ParticleEffect* root = nullptr;
    Kiln::ParticleEffect* child = nullptr;
    Kiln::ParticleEffect* grandchild = nullptr;
    Kiln::ParticleEffect* hidden = nullptr;
    // Built as one tree so that the root wakes with its descendants in place: it has to find
    // effects added after it, and Off has to be inactive by then.
    scene->Build([&] {
        root = &MakeEffect(Stream(0.0f), nullptr, "Root");
        GameObject& holder = Make("Holder", &root->Object());
        child = &MakeEffect(Stream(30.0f), &holder, "Child");
        grandchild = &MakeEffect(BurstOnly(4, 5.0f), &child->Object(), "Grandchild");
        GameObject& off = Make("Off", &root->Object());
        hidden = &MakeEffect(BurstOnly(4), &off, "Hidden");
        off.SetActive(false);
    });
    // The list is flat and reaches below direct children: Child is found through Holder, which has
    // no effect, and Grandchild follows the effect it sits under.
    ASSERT_EQ(root->Children().size(), 2u);
    EXPECT_EQ(root->Children()[0], child);
    EXPECT_EQ(root->Children()[1], grandchild);

    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(grandchild->ParticleCount(), 4) << "played once, not once per ancestor";
    EXPECT_FALSE(hidden->IsAlive()) << "inactive when the root woke, so not a child";
    RunSeconds(0.5f);
    EXPECT_GT(child->ParticleCount(), 0);
    EXPECT_EQ(root->ParticleCount(), 0);

    // Half a second in, the grandchild's particles still have 4.5 s to live, so they keep the root
    // alive in the check below.
    root->Stop();
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_FALSE(root->IsPlaying());
    // The root has no particles of its own but is alive while its children are.
    EXPECT_TRUE(root->IsAlive());

    // Clear takes effect at once, down the tree; no frame runs before the checks.
    root->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_EQ(grandchild->ParticleCount(), 0);
    EXPECT_FALSE(root->IsAlive());

    // Stopping a child leaves its parent alone.
    root->Play();
    child->Stop();
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_TRUE(root->IsPlaying());
}

TEST_F(ParticleEffect, SwitchedOffItStopsClearsAndIgnoresPlay)
{
    ParticleEffectDef def = Stream(30.0f);
    Kiln::ParticleEffect& effect = MakeEffect(def);
    effect.Play();
    RunSeconds(0.5f);
    ASSERT_GT(effect.ParticleCount(), 0);

    effect.Object().SetActive(false);
    EXPECT_FALSE(effect.IsAlive());
    EXPECT_TRUE(Draws().empty());
    // Play on a switched-off effect is dropped, not remembered, or the effect would start by
    // itself when its object comes on again below.
    effect.Play();
    EXPECT_FALSE(effect.IsPlaying());

    // On again: idle until played (play on awake is off).
    effect.Object().SetActive(true);
    RunFrames(5);
    EXPECT_FALSE(effect.IsAlive());
}

TEST_F(ParticleEffect, PlayOnAwakePlaysEachTimeItStartsRunning)
{
    ParticleEffectDef def = BurstOnly(3);
    def.playOnAwake = true;
    Kiln::ParticleEffect* effect = nullptr;
    scene->Build([&] { effect = &MakeEffect(def); });
    EXPECT_EQ(effect->ParticleCount(), 3);
    effect->Object().SetActive(false);
    effect->Object().SetActive(true);
    // Three, not six: switching off cleared the first burst before switching on played another.
    EXPECT_EQ(effect->ParticleCount(), 3);
}

TEST_F(ParticleEffect, ParticlesMoveFromTheEffectAndFadeOverLife)
{
    ParticleEffectDef def = BurstOnly(1, 1.0f);
    def.shape = ParticleShape::Cone;
    // A zero angle leaves a single direction, so the particle's path can be predicted exactly.
    def.coneAngle = 0.0f;
    def.startSpeed = 2.0f;
    def.startSize = 0.4f;
    def.endSize = 0.0f;
    def.startColor = { 1.0f, 0.0f, 0.0f, 1.0f };
    def.endColor = { 0.0f, 0.0f, 1.0f, 0.0f };
    Kiln::ParticleEffect& effect = MakeEffect(def);
    // Cone axis is local up; turned 90 degrees about x it points along world +z.
    effect.Transform().SetPosition({ 1.0f, 2.0f, 3.0f });
    effect.Transform().SetRotation(Math::Euler(90.0f, 0.0f, 0.0f));
    const Vector3 axis = effect.Transform().Rotation() * Math::Up;

    effect.Play();
    // Read before any frame runs, so the particle has age zero and shows the exact start values.
    std::vector<ParticleDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(glm::distance(draws[0].position, Vector3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(draws[0].size, 0.4f);
    EXPECT_EQ(draws[0].color, def.startColor);

    // Thirty frames are 0.5 s, half the lifetime. The particle has gone 2 x 0.5 = 1 m along the
    // axis, its size is midway from 0.4 to 0, and alpha and blue are midway between their ends.
    RunFrames(30);
    draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(glm::distance(draws[0].position, Vector3(1.0f, 2.0f, 3.0f) + axis * 1.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(draws[0].size, 0.2f, 1e-3f);
    EXPECT_NEAR(draws[0].color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(draws[0].color.b, 0.5f, 1e-3f);
}

TEST_F(ParticleEffect, GravityPullsAndWorldSpaceLeavesParticlesBehind)
{
    ParticleEffectDef def = BurstOnly(1, 5.0f);
    def.startSpeed = 0.0f;
    def.gravity = { 0.0f, -10.0f, 0.0f };
    Kiln::ParticleEffect& effect = MakeEffect(def);
    effect.Play();
    // Sixty steps sum to about -5.08 m if velocity is updated before position and -4.92 m if
    // after; the 0.1 tolerance below accepts either.
    RunSeconds(1.0f);
    effect.Transform().SetPosition({ 5.0f, 0.0f, 0.0f });
    const std::vector<ParticleDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].position.x, 0.0f, 1e-5f);
    // About half of g t^2 after a second, stepped per frame.
    EXPECT_NEAR(draws[0].position.y, -5.0f, 0.1f);
}

TEST_F(ParticleEffect, LocalSpaceParticlesMoveWithTheEffect)
{
    ParticleEffectDef def = BurstOnly(1, 5.0f);
    def.startSpeed = 1.0f;
    def.coneAngle = 0.0f;
    def.space = ParticleSpace::Local;
    Kiln::ParticleEffect& effect = MakeEffect(def);
    effect.Play();
    RunSeconds(1.0f);
    // After a second at 1 m/s the particle is at (0, 1, 0) in the effect's space, so the move puts
    // it at (5, 1, 0). No frame runs in between, so drawing has to use the effect's current
    // transform.
    effect.Transform().SetPosition({ 5.0f, 0.0f, 0.0f });
    const std::vector<ParticleDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(glm::distance(draws[0].position, Vector3(5.0f, 1.0f, 0.0f)), 0.0f, 1e-3f);
}

TEST_F(ParticleEffect, SpawnShapesStayInsideTheirBounds)
{
    struct Case {
        ParticleShape shape;
        float radius;
        float coneAngle;
    };
    for (const Case c : { Case { ParticleShape::Point, 0.0f, 0.0f }, Case { ParticleShape::Sphere, 0.5f, 0.0f },
             Case { ParticleShape::Cone, 0.0f, 30.0f } }) {
        ParticleEffectDef def = BurstOnly(200, 5.0f);
        // Matches the burst, so that the cap does not reduce the sample.
        def.maxParticles = 200;
        def.shape = c.shape;
        def.radius = c.radius;
        def.coneAngle = c.coneAngle;
        def.startSpeed = 1.0f;
        Kiln::ParticleEffect& effect = MakeEffect(def);
        effect.Play();
        // Where they were born: within the radius of the effect's position.
        for (const ParticleDraw& d : Draws())
            EXPECT_LE(glm::length(d.position), c.radius + 1e-4f);
        RunFrames(1);
        // How far a particle gets in one frame at 1 m/s. The effects stay at the origin, so a
        // position's length is its distance from the effect.
        const float moved = 1.0f / 60.0f;
        // For the cone this becomes the smallest cosine of the angle from straight up, which has
        // to be at least cos 30, about 0.866. For the other shapes it is the lowest height. The
        // frame run above matters here: with radius 0, particles start at length zero and the
        // division would give NaN.
        float lowest = 1.0f;
        for (const ParticleDraw& d : Draws()) {
            if (c.shape == ParticleShape::Cone)
                lowest = std::min(lowest, d.position.y / glm::length(d.position));
            else
                lowest = std::min(lowest, d.position.y);
            EXPECT_LE(glm::length(d.position), c.radius + moved + 1e-4f);
        }
        if (c.shape == ParticleShape::Cone)
            EXPECT_GE(lowest, std::cos(30.0f * Math::Deg2Rad) - 1e-4f) << "all within the cone";
        else
            EXPECT_LT(lowest, 0.0f) << "spreads in every direction, downward too";
        // These particles live 5 s and Draws sees every active effect, so without this the
        // sphere's particles would be measured against the cone's bounds.
        effect.Object().SetActive(false);
    }
}

TEST_F(ParticleEffect, SeededRandomnessRepeats)
{
    ParticleEffectDef def = BurstOnly(20, 5.0f);
    def.maxParticles = 20;
    def.shape = ParticleShape::Sphere;
    def.radius = 1.0f;
    def.startSpeed = 2.0f;
    def.startSpeedSpread = 1.5f;
    Kiln::ParticleEffect& effect = MakeEffect(def);

    // Reuses one effect, so Clear comes first to keep the last run's particles out of the result.
    // The seed is set right before Play because other draws from the shared generator in between
    // would shift the sequence.
    auto run = [&](std::uint64_t seed) {
        effect.Clear();
        RunFrames(1); // let the one-shot finish emitting so Play starts afresh
        context.Random().Seed(seed);
        effect.Play();
        RunFrames(10);
        return Draws();
    };
    const std::vector<ParticleDraw> first = run(42);
    const std::vector<ParticleDraw> again = run(42);
    const std::vector<ParticleDraw> other = run(43);
    // The loop below indexes all three lists by the first one's size, so a short list has to end
    // the test here.
    ASSERT_EQ(first.size(), 20u);
    ASSERT_EQ(again.size(), 20u);
    ASSERT_EQ(other.size(), 20u);
    int differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact equality is meant: the same seed and the same steps have to give the same floats.
        // For the other seed, more than 15 of the 20 must differ, which leaves room for chance
        // matches.
        EXPECT_EQ(first[i].position, again[i].position) << i;
        differing += first[i].position != other[i].position;
    }
    EXPECT_GT(differing, 15);
}

} // namespace
} // namespace Kiln::Testing
