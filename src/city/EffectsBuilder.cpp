/*
 * Builds the particle effects of play and connects them to the components that play them. Effects
 * that belong to a runner, a car or the hospital are hung under that object, so they move with it,
 * while one VFXPlayer under the level's parent receives them all together with the movements, the
 * hospital and the upgrade event. The paramedic, ambulance and hospital must therefore be built
 * first. The level flow's fireworks are the exception: they come from outside, may be absent, and
 * are only moved into place here.
 */
#include "city/EffectsBuilder.h"

#include "city/models/AmbulanceBuilder.h"
#include "city/models/HospitalBuilder.h"
#include "city/models/ParamedicBuilder.h"
#include "feedback/HospitalFireworks.h"
#include "feedback/VFXPlayer.h"
#include "particles/ParticleEffect.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace Orv::Wardhopper {
namespace {

Kiln::ParticleEffect& Effect(Kiln::Scene& scene, const char* name, Kiln::GameObject* parent, const Kiln::Vector3& at,
    const Kiln::ParticleEffectDef& def)
{
    Kiln::GameObject& object = scene.CreateObject(name, parent);
    object.Transform().SetLocalPosition(at);
    return object.AddComponent<Kiln::ParticleEffect>(def);
}

Kiln::Vector3 Mirrored(Kiln::Vector3 left)
{
    // Only x changes sign, so a left offset of (-0.2, 0, -0.1) gives (0.2, 0, -0.1) on the right;
    // this relies on the parent being symmetrical about its local x = 0.
    return { -left.x, left.y, left.z };
}

// Puffs kicked up behind a runner's feet, left where they rise.
Kiln::ParticleEffectDef Dust(const EffectsTuning& tuning)
{
    Kiln::ParticleEffectDef def;
    def.emitRate = 14.0f;
    def.lifetime = 0.55f;
    def.startSpeed = 0.6f;
    def.startSpeedSpread = 0.3f;
    def.coneAngle = 40.0f;
    def.radius = 0.08f;
    def.coneDirection = { 0.0f, 1.0f, -0.6f };
    def.startSize = 0.28f;
    def.endSize = 0.5f;
    def.startColor = tuning.dust;
    // Keeping the colour and dropping only alpha makes a puff fade out without shifting towards
    // black.
    def.endColor = { tuning.dust.r, tuning.dust.g, tuning.dust.b, 0.0f };
    // At 14 a second living 0.55 s, about 8 puffs are alive at once, so the cap leaves room; raise
    // it along with the rate or lifetime.
    def.maxParticles = 16;
    return def;
}

// Streaks left on the road behind a car picking up speed.
Kiln::ParticleEffectDef Speed(const EffectsTuning& tuning)
{
    Kiln::ParticleEffectDef def;
    def.emitRate = 30.0f;
    def.lifetime = 0.4f;
    def.startSpeed = 0.4f;
    def.coneAngle = 10.0f;
    def.coneDirection = { 0.0f, 0.2f, -1.0f };
    def.startSize = 0.22f;
    def.endSize = 0.05f;
    def.startColor = tuning.speed;
    def.endColor = { tuning.speed.r, tuning.speed.g, tuning.speed.b, 0.0f };
    // 30 a second for 0.4 s keeps about 12 streaks alive, under this cap.
    def.maxParticles = 16;
    return def;
}

// One burst per play, no stream.
Kiln::ParticleEffectDef Burst(Kiln::Color color, int count, float speed, float size, float radius)
{
    Kiln::ParticleEffectDef def;
    def.emitRate = 0.0f;
    def.burstCount = count;
    def.duration = 0.0f;
    def.looping = false;
    def.lifetime = 0.9f;
    def.startSpeed = speed;
    def.startSpeedSpread = speed * 0.4f;
    def.shape = Kiln::ParticleShape::Sphere;
    def.radius = radius;
    // Over the 0.9 s lifetime this takes 3.6 off the upward speed, so a piece sent straight up at
    // 3.5 is just starting to fall as it vanishes.
    def.gravity = { 0.0f, -4.0f, 0.0f };
    def.startSize = size;
    def.endSize = 0.0f;
    def.startColor = color;
    def.endColor = { color.r, color.g, color.b, 0.0f };
    // The cap equals the burst, so one whole burst fits with nothing to spare.
    def.maxParticles = count;
    return def;
}

} // namespace

EffectsParts BuildEffects(Kiln::Scene& scene, const EffectsLinks& links, const EffectsTuning& tuning)
{
    EffectsParts parts;
    Kiln::GameObject* paramedic = links.paramedic->root;
    Kiln::GameObject* ambulance = links.ambulance->root;

    parts.dustLeft = &Effect(scene, "DustLeft", paramedic, tuning.footLeft, Dust(tuning));
    parts.dustRight = &Effect(scene, "DustRight", paramedic, Mirrored(tuning.footLeft), Dust(tuning));
    parts.levelUp
        = &Effect(scene, "LevelUp", paramedic, { 0.0f, 1.0f, 0.0f }, Burst(tuning.levelUp, 28, 3.5f, 0.3f, 0.6f));

    parts.speedLeft = &Effect(scene, "SpeedLeft", ambulance, tuning.rearWheelLeft, Speed(tuning));
    parts.speedRight = &Effect(scene, "SpeedRight", ambulance, Mirrored(tuning.rearWheelLeft), Speed(tuning));
    parts.carLevelUp
        = &Effect(scene, "CarLevelUp", ambulance, { 0.0f, 1.2f, 0.0f }, Burst(tuning.levelUp, 36, 4.5f, 0.35f, 1.2f));

    parts.receive = &Effect(scene, "ReceiveBurst", links.hospital->receivingPoint, tuning.receiveOffset,
        Burst(tuning.receive, 24, 3.5f, 0.35f, 0.4f));
    parts.hospitalLevelUp = &Effect(scene, "HospitalLevelUp", links.hospital->root, tuning.hospitalLevelUpHeight,
        Burst(tuning.levelUp, 48, 6.0f, 0.5f, 1.5f));

    VFXPlayer& player = scene.CreateObject("Effects", links.parent).AddComponent<VFXPlayer>();
    player.SetCharMovement(links.paramedic->movement);
    player.SetCarMovement(links.ambulance->movement);
    player.SetHospital(links.hospital->hospital);
    // Stays unset when the city has no upgrade zone, as BuildCity fills this link only if upgrades
    // were built.
    player.SetUpgradeEvent(links.onCharacteristicUpgraded);
    player.SetRecieveParticle(parts.receive);
    player.SetMovingParticles(parts.dustLeft, parts.dustRight);
    player.SetCarSpeedParticles(parts.speedLeft, parts.speedRight);
    player.SetLevelUpParticle(parts.levelUp);
    player.SetLevelUpCarParticle(parts.carLevelUp);
    player.SetHospitalLVLUP(parts.hospitalLevelUp);
    parts.player = &player;

    if (links.fireworks) {
        // The fireworks are not a child of the hospital, so its local offset is turned and added
        // to its world position once, here; moving the hospital later would leave them behind.
        links.fireworks->Transform().SetPosition(links.hospital->root->Transform().Position()
            + links.hospital->root->Transform().Rotation() * tuning.fireworksHeight);
        HospitalFireworks& fireworks = player.Object().AddComponent<HospitalFireworks>();
        fireworks.SetHospital(links.hospital->hospital);
        fireworks.SetFireworks(links.fireworks);
        parts.fireworks = &fireworks;
    }
    return parts;
}

} // namespace Orv::Wardhopper
