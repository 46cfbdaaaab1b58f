#pragma once
// DistrictOpening: buying a district is a moment. When its district is bought the camera flies
// to show it (FlyTime), the banner names it ("PARKSIDE IS OPEN!") while the camera looks
// (LookTime), and the camera flies back (BackTime) to where the rig keeps it.
//
// - While the camera is away the paramedic is held still and the ambulance held slow, as in the
//   first-run tutorial, so the player is not steering blind; both are let go when it lands.
// - The camera rig is held for the flight, so this is the camera's only mover; released at the
//   end, the rig puts the camera back on its current pivot.
// - A city has one per district sold; they share one banner. Follows its district while enabled.
#include "feedback/Words.h"
#include "scene/Component.h"
#include "tween/SequenceHandle.h"

#include <string>
#include <string_view>

namespace Kiln {
class Camera;
class GameObject;
class TextLabel;
} // namespace Kiln

namespace Orv::Wardhopper {

class CameraManager;
class CarMovement;
class CharacterMovement;
class PurchasableDistrict;

class DistrictOpening : public Kiln::Component {
public:
    static constexpr float FlyTime = 1.0f;
    static constexpr float LookTime = 1.6f;
    static constexpr float BackTime = 0.8f;

    // The banner's words for a district named `name`.
    static Words Title(std::string_view name);

    bool IsShowing() const { return _showing; }

    // Scene data.
    void SetDistrict(PurchasableDistrict* district) { _district = district; }
    void SetDistrictName(std::string name) { _name = std::move(name); }
    // Where the camera stands to show the district.
    void SetView(Kiln::GameObject* view) { _view = view; }
    void SetCamera(Kiln::Camera* camera) { _camera = camera; }
    void SetCameraRig(CameraManager* rig) { _cameraRig = rig; }
    void SetCharMovement(CharacterMovement* movement) { _charMovement = movement; }
    void SetCarMovement(CarMovement* movement) { _carMovement = movement; }
    void SetBanner(Kiln::GameObject* banner) { _banner = banner; }
    void SetBannerTitle(Kiln::TextLabel* title) { _bannerTitle = title; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    void Arrived();
    void Landed();

    PurchasableDistrict* _district = nullptr;
    std::string _name;
    Kiln::GameObject* _view = nullptr;
    Kiln::Camera* _camera = nullptr;
    CameraManager* _cameraRig = nullptr;
    CharacterMovement* _charMovement = nullptr;
    CarMovement* _carMovement = nullptr;
    Kiln::GameObject* _banner = nullptr;
    Kiln::TextLabel* _bannerTitle = nullptr;
    bool _showing = false;
    Kiln::SequenceHandle _flight;
};

} // namespace Orv::Wardhopper
