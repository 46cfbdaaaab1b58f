#pragma once
// The effects of play, each a ParticleEffect whose particles are pooled when it is built:
// - "DustLeft" / "DustRight" at the paramedic's feet while it runs (trails left in the world);
// - "SpeedLeft" / "SpeedRight" behind the ambulance's rear wheels while it speeds up;
// - "ReceiveBurst" at the hospital's receiving point for every patient it takes in;
// - "HospitalLevelUp" over the hospital, "LevelUp" around the paramedic and "CarLevelUp" around
//   the ambulance for their level-ups;
// and "Effects", the VFXPlayer that plays and stops them, with the HospitalFireworks that set off
// the level flow's fireworks, moved over the hospital, at each hospital level-up.
#include "event/Event.h"
#include "math/Math.h"

namespace Kiln {
class GameObject;
class ParticleEffect;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper {

class HospitalFireworks;
class IUpgradable;
class VFXPlayer;
struct AmbulanceParts;
struct HospitalParts;
struct ParamedicParts;

struct EffectsTuning {
    // In the paramedic's and the ambulance's own space, world units.
    Kiln::Vector3 footLeft { -0.25f, 0.05f, -0.1f };
    Kiln::Vector3 rearWheelLeft { -1.0f, 0.2f, -2.3f };
    Kiln::Vector3 hospitalLevelUpHeight { 0.0f, 6.0f, 0.0f };
    // From the receiving point at the door, in the hospital's turn: out past the entrance's
    // canopy (the front faces -z), so the game camera above the forecourt sees each arrival.
    Kiln::Vector3 receiveOffset { 0.0f, 1.2f, -2.6f };
    // Above the hospital's root, metres: over the roof and still inside the game camera's view
    // of the forecourt, where the ambulance stands when the level-up comes.
    Kiln::Vector3 fireworksHeight { 0.0f, 8.0f, 0.0f };
    Kiln::Color dust { 0.78f, 0.72f, 0.62f, 0.7f };
    Kiln::Color speed { 1.0f, 1.0f, 1.0f, 0.6f };
    Kiln::Color receive { 0.35f, 0.95f, 0.55f, 1.0f };
    Kiln::Color levelUp { 1.0f, 0.84f, 0.25f, 1.0f };
};

// Read during the call; what they point at must outlive the effects.
struct EffectsLinks {
    const ParamedicParts* paramedic = nullptr;
    const AmbulanceParts* ambulance = nullptr;
    const HospitalParts* hospital = nullptr;
    // The upgrades' OnCharacteristicUpgraded; optional (a city without an upgrade zone).
    Kiln::Event<IUpgradable*>* onCharacteristicUpgraded = nullptr;
    // The level flow's fireworks; optional. They stay where the level flow keeps them (outside
    // the level) and are only moved and played.
    Kiln::ParticleEffect* fireworks = nullptr;
    // Parent of "Effects"; nullptr makes it a root of the scene.
    Kiln::GameObject* parent = nullptr;
};

struct EffectsParts {
    VFXPlayer* player = nullptr;
    Kiln::ParticleEffect* dustLeft = nullptr;
    Kiln::ParticleEffect* dustRight = nullptr;
    Kiln::ParticleEffect* speedLeft = nullptr;
    Kiln::ParticleEffect* speedRight = nullptr;
    Kiln::ParticleEffect* receive = nullptr;
    Kiln::ParticleEffect* hospitalLevelUp = nullptr;
    Kiln::ParticleEffect* levelUp = nullptr;
    Kiln::ParticleEffect* carLevelUp = nullptr;
    // On "Effects"; null without fireworks in the links.
    HospitalFireworks* fireworks = nullptr;
};

// Call inside the scene's build, or before its first frame.
EffectsParts BuildEffects(Kiln::Scene& scene, const EffectsLinks& links, const EffectsTuning& tuning = {});

} // namespace Orv::Wardhopper
