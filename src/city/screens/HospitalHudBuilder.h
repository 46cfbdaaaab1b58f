#pragma once
// The hospital on the play screen:
// - "HospitalBoard" (BuildHospitalBoard), a glass board that stands over the hospital with its
//   level ("LEVEL 2"), a bar filling toward the next level and the count ("3/10", the hospital's
//   progress label); built before the markers, so a marker is drawn over it;
// - "HospitalLevel" (BuildHospitalMoments), a pill under the money counter with the level and
//   what payments are multiplied by ("LEVEL 2 · PAY x2"), the level-up banner in the lower middle
//   of the screen, and the payments' amounts rising from the hospital ("+25"); built after the
//   counter, so they are drawn over the markers and the coins.
// Nothing here catches a touch.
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

namespace Orv::Wardhopper {

class Hospital;
class HospitalBoard;
class HospitalLevelView;
class HospitalProgress;
class PaymentPopups;

struct HospitalHudTuning {
    // Canvas units (reference 1080 x 1920).
    Kiln::Vector2 boardSize { 300.0f, 130.0f };
    float boardLift = 0.0f;
    Kiln::Color board = Palette::Glass;
    Kiln::Color bar = Palette::Green;
    Kiln::Vector2 levelSize { 430.0f, 76.0f };
    Kiln::Vector2 bannerSize { 940.0f, 250.0f };
    // From the screen's middle to the banner's centre: below the hospital and the ambulance
    // standing at it, above the car buttons.
    float bannerHeight = -330.0f;
    Kiln::Color banner = Palette::Green;
    int popups = 4;
    // From the board's anchor to where an amount starts, and how far it rises.
    Kiln::Vector2 popupStart { 0.0f, 110.0f };
    float popupRise = 170.0f;
    Kiln::Color popup = Palette::CoinGold;
};

// Read during the call; what they point at must outlive the parts.
struct HospitalHudLinks {
    Hospital* hospital = nullptr;
    Kiln::Camera* camera = nullptr;
    // The world point the board stands on (in front of the hospital's face).
    Kiln::GameObject* anchor = nullptr;
};

struct HospitalBoardParts {
    Kiln::GameObject* root = nullptr;
    HospitalBoard* board = nullptr;
    HospitalProgress* progress = nullptr;
    Kiln::TextLabel* levelText = nullptr;
    Kiln::TextLabel* progressText = nullptr;
    Kiln::Image* fill = nullptr;
};

struct HospitalMomentsParts {
    HospitalLevelView* level = nullptr;
    Kiln::TextLabel* levelText = nullptr;
    Kiln::GameObject* banner = nullptr;
    Kiln::TextLabel* bannerTitle = nullptr;
    Kiln::TextLabel* bannerLine = nullptr;
    PaymentPopups* popups = nullptr;
};

// Call inside the scene's build, or before its first frame.
HospitalBoardParts BuildHospitalBoard(
    Kiln::Canvas& canvas, const HospitalHudLinks& links, const HospitalHudTuning& tuning = {});
HospitalMomentsParts BuildHospitalMoments(
    Kiln::Canvas& canvas, const HospitalHudLinks& links, const HospitalHudTuning& tuning = {});

} // namespace Orv::Wardhopper
