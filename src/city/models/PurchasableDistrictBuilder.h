#pragma once
// The lock of a district that is sold: PurchasableDistrict on the district's own object (its
// name makes the stored key), and under it
//   "Hedge N"        a static trigger box grown around the hedge row, with SwitchableHedge, its
//                    green pieces (about a metre and a half each, drawn only) and a leafy puff;
//   "Blocker"        the solid boxes that keep carriers out until the district is bought;
//   "ButtonPivot"    where the price button's anchor line starts.
// On the play screen canvas: "<name> price button", a pill with a coin and the price, at scale 0
// until a carrier comes to a hedge.
#include "city/layout/CityLayout.h"
#include "city/screens/UiStyle.h"
#include "math/Math.h"

#include <vector>

namespace Kiln {
class Camera;
class Canvas;
class GameObject;
class Image;
class TextLabel;
} // namespace Kiln

namespace Harrowmint {
class MyButton;
}

namespace Orv::Wardhopper {

class PurchasableDistrict;
class SwitchableHedge;
struct DistrictParts;

struct PurchasableDistrictTuning {
    // Metres the hedge's trigger reaches past the hedge on each side, so a carrier meets it
    // before it meets the blocker.
    float hedgeReach = 1.2f;
    float triggerHeight = 2.5f;
    float pieceLength = 1.5f; // metres; a hedge longer than maxPieces of them gets longer pieces
    int maxPieces = 32;
    Kiln::Color hedgeColor { 0.24f, 0.58f, 0.30f, 1.0f };
    Kiln::Color hedgeTopColor { 0.34f, 0.70f, 0.38f, 1.0f };
    Kiln::Color poofColor { 0.45f, 0.80f, 0.40f, 1.0f };
    // Canvas units: the price button.
    Kiln::Vector2 buttonSize { 300.0f, 130.0f };
    Kiln::Color buttonColor = Palette::Orange;
    float priceSize = TypeScale::Display;
};

struct PurchasableDistrictParts {
    PurchasableDistrict* district = nullptr;
    std::vector<SwitchableHedge*> hedges;
    Kiln::GameObject* blocker = nullptr;
    Kiln::GameObject* buttonPivot = nullptr;
    Harrowmint::MyButton* button = nullptr;
    Kiln::Image* buttonImage = nullptr;
    Kiln::TextLabel* buttonText = nullptr;
};

// Adds the lock to a district built by BuildDistrict, inside the same scene build (the district
// must not have woken yet). `camera` projects the carrier for the button; `canvas` carries it.
PurchasableDistrictParts BuildDistrictPurchase(const DistrictParts& district, const LayoutPurchase& purchase,
    Kiln::Camera& camera, Kiln::Canvas& canvas, const PurchasableDistrictTuning& tuning = {});

} // namespace Orv::Wardhopper
