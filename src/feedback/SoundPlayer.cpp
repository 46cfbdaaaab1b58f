/*
 * Maps game events to sounds. Enabling connects one small handler to each event of the sources
 * that are set, and each handler requests a single sound, ignoring the event's arguments. The
 * doors are polled instead: their last seen state is compared once a frame and a difference is
 * what triggers the sound.
 */
#include "feedback/SoundPlayer.h"

#include "ambulance/AmbulanceDoorAnimator.h"
#include "core/Context.h"
#include "economy/Hospital.h"
#include "economy/MoneyHandler.h"
#include "feedback/FlyMoneyView.h"
#include "patients/PatientsStacker.h"
#include "shell/SoundBank.h"
#include "shell/Sounds.h"

namespace Orv::Wardhopper {

void SoundPlayer::Awake()
{
    Kiln::Context::Current().Get<SoundBank>().Prepare();
}

void SoundPlayer::OnEnable()
{
    // Sources are tested here only, so one assigned while the component is already enabled stays
    // unheard until the next enabling.
    if (_stacker) {
        _stacker->StackedPatientNotHandlePatient.Subscribe(this, &SoundPlayer::PickUp);
        _stacker->CharacterMaxCapacityReached.Subscribe(this, &SoundPlayer::StackFull);
        _stacker->DropLastPatient.Subscribe(this, &SoundPlayer::Load);
    }
    if (_hospital)
        _hospital->OnLevelUP.Subscribe(this, &SoundPlayer::LevelUp);
    if (_moneyView)
        _moneyView->OnCoinLanded.Subscribe(this, &SoundPlayer::CoinLanded);
    MoneyHandler::OnValueAdded().Subscribe(this, &SoundPlayer::Payment);
    MoneyHandler::OnValueSubtracted().Subscribe(this, &SoundPlayer::Purchase);
    // Doors already open at this point count as seen; a stale false would sound a swing on the
    // next late update.
    _doorsOpen = _doors && _doors->IsOpen();
}

void SoundPlayer::OnDisable()
{
    // Must mirror the subscriptions in OnEnable pair by pair: a handler left out here would go on
    // sounding while disabled, and could be subscribed a second time on the next enabling.
    if (_stacker) {
        _stacker->StackedPatientNotHandlePatient.Unsubscribe(this, &SoundPlayer::PickUp);
        _stacker->CharacterMaxCapacityReached.Unsubscribe(this, &SoundPlayer::StackFull);
        _stacker->DropLastPatient.Unsubscribe(this, &SoundPlayer::Load);
    }
    if (_hospital)
        _hospital->OnLevelUP.Unsubscribe(this, &SoundPlayer::LevelUp);
    if (_moneyView)
        _moneyView->OnCoinLanded.Unsubscribe(this, &SoundPlayer::CoinLanded);
    MoneyHandler::OnValueAdded().Unsubscribe(this, &SoundPlayer::Payment);
    MoneyHandler::OnValueSubtracted().Unsubscribe(this, &SoundPlayer::Purchase);
}

void SoundPlayer::LateUpdate()
{
    if (!_doors || _doors->IsOpen() == _doorsOpen)
        return;
    // Stored before the next comparison, so one change gives one sound; doors that open and shut
    // again between two late updates compare equal and stay silent.
    _doorsOpen = _doors->IsOpen();
    Sounds::Play(SoundKind::Door);
}

void SoundPlayer::PickUp()
{
    Sounds::Play(SoundKind::PickUp);
}
void SoundPlayer::StackFull(Kiln::GameObject*, Kiln::Camera*)
{
    Sounds::Play(SoundKind::StackFull);
}
void SoundPlayer::Load()
{
    Sounds::Play(SoundKind::Load);
}
void SoundPlayer::Payment(int)
{
    Sounds::Play(SoundKind::Payment);
}
void SoundPlayer::Purchase(int)
{
    Sounds::Play(SoundKind::Purchase);
}
void SoundPlayer::LevelUp()
{
    Sounds::Play(SoundKind::LevelUp);
}
void SoundPlayer::CoinLanded()
{
    Sounds::Play(SoundKind::CoinLanding);
}

} // namespace Orv::Wardhopper
