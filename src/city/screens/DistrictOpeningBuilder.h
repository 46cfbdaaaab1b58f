#pragma once
// Opening a district as a moment: "DistrictOpening banner" on the play screen (a raised card under
// the top row that names the district just opened, in the screen's safe area), and on each sold district's object a
// DistrictOpening with "OpeningView" under it, the place the camera flies to to show it.
#include "city/screens/UiStyle.h"
#include "math/Math.h"

#include <string>
#include <vector>

namespace Kiln {
class Camera;
class Canvas;
class GameObject;
class TextLabel;
} // namespace Kiln

namespace Orv::Wardhopper {

class CameraManager;
class CarMovement;
class CharacterMovement;
class DistrictOpening;
class PurchasableDistrict;

struct DistrictOpeningTuning {
    // Canvas units (reference 1080 x 1920); from the top of the safe area down to the banner's
    // centre, below the top row (TopRow), which stands in the same safe area: under a notch both
    // move down together.
    Kiln::Vector2 bannerSize { 940.0f, 190.0f };
    float bannerFromTop = TopRow::FromTop + 250.0f;
    Kiln::Color banner = Palette::Orange;
};

// One district sold: its lock, the name the banner shows and where the camera shows it from.
struct DistrictOpeningSight {
    PurchasableDistrict* district = nullptr;
    std::string name;
    Kiln::Vector3 view { 0.0f };
};

// Read during the call; what they point at must outlive the openings.
struct DistrictOpeningLinks {
    Kiln::Camera* camera = nullptr;
    CameraManager* cameraRig = nullptr;
    CharacterMovement* characterMovement = nullptr;
    CarMovement* carMovement = nullptr;
    std::vector<DistrictOpeningSight> districts;
};

struct DistrictOpeningParts {
    Kiln::GameObject* banner = nullptr;
    Kiln::TextLabel* title = nullptr;
    // In the order of the links' districts.
    std::vector<DistrictOpening*> openings;
};

// Call inside the scene's build, or before its first frame.
DistrictOpeningParts BuildDistrictOpenings(
    Kiln::Canvas& canvas, const DistrictOpeningLinks& links, const DistrictOpeningTuning& tuning = {});

} // namespace Orv::Wardhopper
