/*
 * Connects movement, hospital and upgrade events to particle effects. Movement handlers work in
 * pairs, one starting a left and right effect and the other stopping both, while the hospital and
 * upgrade handlers only start an effect. Every handler goes through PlayParticles or
 * StopParticles, which hold the null checks. OnDisable must mirror OnEnable pair for pair, on the
 * same source objects.
 */
#include "feedback/VFXPlayer.h"

#include "ambulance/Ambulance.h"
#include "ambulance/CarMovement.h"
#include "character/CharacterMovement.h"
#include "economy/Hospital.h"
#include "particles/ParticleEffect.h"
#include "patients/PatientsStacker.h"

namespace Orv::Wardhopper {

void VFXPlayer::OnEnable()
{
    if (_charMovement) {
        _charMovement->StartRun.Subscribe(this, &VFXPlayer::Moving);
        _charMovement->StartIdle.Subscribe(this, &VFXPlayer::StopMoving);
    }
    if (_carMovement) {
        _carMovement->OnStartMoving.Subscribe(this, &VFXPlayer::CarMoving);
        _carMovement->OnStopMoving.Subscribe(this, &VFXPlayer::CarStopMoving);
    }
    if (_hospital) {
        _hospital->OnReceivePatient.Subscribe(this, &VFXPlayer::PlayPatientReciev);
        _hospital->OnLevelUP.Subscribe(this, &VFXPlayer::PlayHospitalLVLUP);
    }
    // This pointer is to the event itself, not to an owner, so the event has to live at least
    // until OnDisable has run.
    if (_upgrades)
        _upgrades->Subscribe(this, &VFXPlayer::PlayPlayerLevelUp);
}

void VFXPlayer::OnDisable()
{
    if (_charMovement) {
        _charMovement->StartRun.Unsubscribe(this, &VFXPlayer::Moving);
        _charMovement->StartIdle.Unsubscribe(this, &VFXPlayer::StopMoving);
    }
    if (_carMovement) {
        _carMovement->OnStartMoving.Unsubscribe(this, &VFXPlayer::CarMoving);
        _carMovement->OnStopMoving.Unsubscribe(this, &VFXPlayer::CarStopMoving);
    }
    if (_hospital) {
        _hospital->OnReceivePatient.Unsubscribe(this, &VFXPlayer::PlayPatientReciev);
        _hospital->OnLevelUP.Unsubscribe(this, &VFXPlayer::PlayHospitalLVLUP);
    }
    if (_upgrades)
        _upgrades->Unsubscribe(this, &VFXPlayer::PlayPlayerLevelUp);
}

void VFXPlayer::Moving()
{
    // Each side is checked separately, so a missing left effect does not keep the right one from
    // playing.
    PlayParticles(_movingLeftParticle);
    PlayParticles(_movingRightParticle);
}

void VFXPlayer::StopMoving()
{
    StopParticles(_movingLeftParticle);
    StopParticles(_movingRightParticle);
}

void VFXPlayer::CarMoving()
{
    PlayParticles(_carSpeedLeftParticle);
    PlayParticles(_carSpeedRightParticle);
}

void VFXPlayer::CarStopMoving()
{
    StopParticles(_carSpeedLeftParticle);
    StopParticles(_carSpeedRightParticle);
}

void VFXPlayer::PlayPatientReciev()
{
    PlayParticles(_recieveParticle);
}

void VFXPlayer::PlayHospitalLVLUP()
{
    PlayParticles(_hospitalLVLUP);
}

void VFXPlayer::PlayPlayerLevelUp(IUpgradable* upgradable)
{
    // The runtime type picks the effect. A null argument fails both casts and plays nothing, as
    // does any other upgradable type; a new kind of upgradable needs its own branch here.
    if (dynamic_cast<PatientsStacker*>(upgradable))
        PlayParticles(_levelUpParticle);
    else if (dynamic_cast<Ambulance*>(upgradable))
        PlayParticles(_levelUpCarParticle);
}

// Handlers pass their fields unchecked and rely on this test.
void VFXPlayer::PlayParticles(Kiln::ParticleEffect* particles)
{
    if (particles)
        particles->Play();
}

void VFXPlayer::StopParticles(Kiln::ParticleEffect* particles)
{
    if (particles)
        particles->Stop();
}

} // namespace Orv::Wardhopper
