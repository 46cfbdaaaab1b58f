/*
 * Presents a newly bought district with a camera flight. Show takes control from the player and
 * the rig, then one tween sequence drives the rest: Arrived raises the banner, and Landed gives
 * back what Show took. Without a camera or a view nothing happens; other unset references only
 * drop their own part.
 */
#include "feedback/DistrictOpening.h"

#include "ambulance/CarMovement.h"
#include "character/CameraManager.h"
#include "character/CharacterMovement.h"
#include "core/Engine.h"
#include "districts/PurchasableDistrict.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"
#include "tween/Tweens.h"
#include "ui/TextLabel.h"

#include <cctype>

namespace Orv::Wardhopper {

Words DistrictOpening::Title(std::string_view name)
{
    Words words;
    for (char c : name) {
        // The cast matters: toupper is undefined for negative values other than EOF, which a plain
        // char can hold.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        words << std::string_view(&upper, 1);
    }
    words << " IS OPEN!";
    return words;
}

void DistrictOpening::OnEnable()
{
    if (_district)
        _district->OnPurchased.Subscribe(this, &DistrictOpening::Show);
}

void DistrictOpening::OnDisable()
{
    if (_district)
        _district->OnPurchased.Unsubscribe(this, &DistrictOpening::Show);
}

void DistrictOpening::Show()
{
    // Checked before anything is held, because the release happens only in Landed.
    if (!_camera || !_view)
        return;
    _showing = true;
    if (_charMovement)
        _charMovement->SetStopMovement(true);
    if (_carMovement)
        _carMovement->SetSlowDown(true);
    if (_cameraRig)
        _cameraRig->HoldCamera();
    Kiln::Transform& camera = _camera->Object().Transform();
    // Read after the rig is held, as the point the flight returns to.
    const Kiln::Vector3 home = camera.Position();
    _flight.Kill();
    // The banner appears at 1.0 s, the camera turns back at 2.6 s and lands at 3.4 s.
    _flight = Kiln::Tweens::Sequence(Engine().Tweens())
                  .Append(Kiln::Tweens::Move(camera, _view->Transform().Position(), FlyTime))
                  .AppendCallback([this] { Arrived(); })
                  .AppendInterval(LookTime)
                  .Append(Kiln::Tweens::Move(camera, home, BackTime))
                  .OnComplete([this] { Landed(); })
                  .BindTo(Object());
    if (_bannerTitle)
        _bannerTitle->SetText(Title(_name).View());
}

void DistrictOpening::Arrived()
{
    if (_banner)
        _banner->SetActive(true);
}

// Runs when the whole sequence completes, so the banner stays up during the flight back.
void DistrictOpening::Landed()
{
    if (_banner)
        _banner->SetActive(false);
    if (_cameraRig)
        _cameraRig->ReleaseCamera();
    if (_charMovement)
        _charMovement->SetStopMovement(false);
    if (_carMovement)
        _carMovement->SetSlowDown(false);
    _showing = false;
}

} // namespace Orv::Wardhopper
