#pragma once
// VFXPlayer: plays and stops the effects that answer play: dust while the paramedic runs, speed
// trails while the ambulance speeds up, a burst for each patient the hospital receives and for its
// level-ups, and level-up bursts for the paramedic and the ambulance when an upgrade is bought
// (by which of the two opened the upgrade panel, whatever was bought).
//
// The movement events come every step, so play and stop are repeated freely (both are harmless
// on an effect already playing or stopped). An effect left unset is skipped silently, as is a
// source left unset. Subscribed only while enabled.
#include "event/Event.h"
#include "scene/Component.h"

namespace Kiln {
class ParticleEffect;
}

namespace Orv::Wardhopper {

class CarMovement;
class CharacterMovement;
class Hospital;
class IUpgradable;

class VFXPlayer : public Kiln::Component {
public:
    // Scene data. The upgrade event is the upgrades' OnCharacteristicUpgraded: its argument is
    // what opened the panel (the paramedic's stacker or the ambulance), or null.
    void SetCharMovement(CharacterMovement* movement) { _charMovement = movement; }
    void SetCarMovement(CarMovement* movement) { _carMovement = movement; }
    void SetHospital(Hospital* hospital) { _hospital = hospital; }
    void SetUpgradeEvent(Kiln::Event<IUpgradable*>* onCharacteristicUpgraded) { _upgrades = onCharacteristicUpgraded; }
    void SetRecieveParticle(Kiln::ParticleEffect* effect) { _recieveParticle = effect; }
    void SetMovingParticles(Kiln::ParticleEffect* left, Kiln::ParticleEffect* right)
    {
        _movingLeftParticle = left;
        _movingRightParticle = right;
    }
    void SetCarSpeedParticles(Kiln::ParticleEffect* left, Kiln::ParticleEffect* right)
    {
        _carSpeedLeftParticle = left;
        _carSpeedRightParticle = right;
    }
    void SetLevelUpParticle(Kiln::ParticleEffect* effect) { _levelUpParticle = effect; }
    void SetLevelUpCarParticle(Kiln::ParticleEffect* effect) { _levelUpCarParticle = effect; }
    void SetHospitalLVLUP(Kiln::ParticleEffect* effect) { _hospitalLVLUP = effect; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Moving();
    void StopMoving();
    void CarMoving();
    void CarStopMoving();
    void PlayPatientReciev();
    void PlayHospitalLVLUP();
    void PlayPlayerLevelUp(IUpgradable* upgradable);
    static void PlayParticles(Kiln::ParticleEffect* particles);
    static void StopParticles(Kiln::ParticleEffect* particles);

    CharacterMovement* _charMovement = nullptr;
    CarMovement* _carMovement = nullptr;
    Hospital* _hospital = nullptr;
    Kiln::Event<IUpgradable*>* _upgrades = nullptr;
    Kiln::ParticleEffect* _recieveParticle = nullptr;
    Kiln::ParticleEffect* _movingLeftParticle = nullptr;
    Kiln::ParticleEffect* _movingRightParticle = nullptr;
    Kiln::ParticleEffect* _carSpeedLeftParticle = nullptr;
    Kiln::ParticleEffect* _carSpeedRightParticle = nullptr;
    Kiln::ParticleEffect* _levelUpParticle = nullptr;
    Kiln::ParticleEffect* _levelUpCarParticle = nullptr;
    Kiln::ParticleEffect* _hospitalLVLUP = nullptr;
};

} // namespace Orv::Wardhopper
