/*
 * Turns ambulance and stacker events into changes of one text and one body. The load events hand
 * their count straight to ShowCount, while the capacity event carries none, so OnCapacityGrow asks
 * the ambulance for the amount first. Shake works apart from the count and shares only the text's
 * colour with it, through a sequence handle that lets the next shake stop the current one.
 */
#include "feedback/AmbulanceCapacityMarker.h"

#include "ambulance/Ambulance.h"
#include "core/Engine.h"
#include "patients/PatientsStacker.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"
#include "ui/TextLabel.h"
#include "ui/UiTweens.h"

#include <charconv>

namespace Orv::Wardhopper {
namespace {
constexpr Kiln::Color White { 1.0f, 1.0f, 1.0f, 1.0f };
constexpr Kiln::Color Red { 1.0f, 0.0f, 0.0f, 1.0f };
} // namespace

void AmbulanceCapacityMarker::OnEnable()
{
    _ambulance->RecievedPatient.Subscribe(this, &AmbulanceCapacityMarker::ShowCount);
    _ambulance->DropPatient.Subscribe(this, &AmbulanceCapacityMarker::ShowCount);
    _staker->AmbulanceMaxCapacityReached.Subscribe(this, &AmbulanceCapacityMarker::Shake);
    // The capacity event is optional, but the ambulance and the stacker are used unchecked and
    // must be set before the marker is enabled.
    if (_upgrades)
        _upgrades->Subscribe(this, &AmbulanceCapacityMarker::OnCapacityGrow);
}

void AmbulanceCapacityMarker::OnDisable()
{
    _ambulance->RecievedPatient.Unsubscribe(this, &AmbulanceCapacityMarker::ShowCount);
    _ambulance->DropPatient.Unsubscribe(this, &AmbulanceCapacityMarker::ShowCount);
    _staker->AmbulanceMaxCapacityReached.Unsubscribe(this, &AmbulanceCapacityMarker::Shake);
    if (_upgrades)
        _upgrades->Unsubscribe(this, &AmbulanceCapacityMarker::OnCapacityGrow);
}

void AmbulanceCapacityMarker::Start()
{
    ShowCount(0);
    _noMoreRoomSequence = {};
}

void AmbulanceCapacityMarker::ShowCount(int count)
{
    // Two 32-bit numbers and a slash fit; formatted in place so a load allocates nothing.
    char text[32];
    // A 32-bit int takes at most 11 characters with its sign, so 12 always leaves the number room.
    // No terminator is written, which is why the length is passed on: 3 and 5 give "3/5" with
    // length 3.
    char* end = std::to_chars(text, text + 12, count).ptr;
    *end++ = '/';
    end = std::to_chars(end, text + sizeof text, _ambulance->PatientsCapacity()).ptr;
    _capacityText->SetText({ text, static_cast<std::size_t>(end - text) });
    _capacityText->SetColor(White);
}

void AmbulanceCapacityMarker::OnCapacityGrow()
{
    ShowCount(_ambulance->CurrentPatientsAmount());
}

void AmbulanceCapacityMarker::Shake()
{
    // The old sequence must stop first, or two would drive the same scale. It may stop half
    // swollen, hence the reset to 1 below.
    _noMoreRoomSequence.Kill();
    Kiln::Transform& body = _markerBody->Transform();
    body.SetLocalScale({ 1.0f, 1.0f, 1.0f });
    // Join runs the reddening alongside the swell, and each Append waits for the step before, so
    // the text stays red through the shrink. The whole shake takes 0.34 + 0.3 + 0.1 = 0.74 s.
    _noMoreRoomSequence = Kiln::Tweens::Sequence(Engine().Tweens())
                              .Append(Kiln::Tweens::Scale(body, ShakeScale, SwellTime).SetEase(Kiln::Ease::OutQuint))
                              .Join(Kiln::Tweens::ColorTo(*_capacityText, Red, SwellTime))
                              .Append(Kiln::Tweens::Scale(body, 1.0f, ShrinkTime))
                              .Append(Kiln::Tweens::ColorTo(*_capacityText, White, WhitenTime));
}

} // namespace Orv::Wardhopper
