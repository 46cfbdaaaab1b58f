#pragma once
// The notice that progress is not being saved: "UnsavedProgressNotice", a dark pill near the top
// of the play screen with a red mark and two lines (UnsavedProgressNotice's heading and the
// reason), shown only while the stored settings refuse the game's writes.
//
// It sits under the money counter and below the settings gear's corner, inside the safe area, so
// it covers neither of them nor anything a notch hides; it catches no touch, so a finger put
// down on it still brings up the joystick and steers.
#include "city/screens/UiStyle.h"
#include "math/Math.h"

namespace Kiln {
class Canvas;
class GameObject;
class TextLabel;
} // namespace Kiln

namespace Orv::Wardhopper {

class UnsavedProgressNotice;

struct UnsavedProgressNoticeTuning {
    // Canvas units (reference 1080 x 1920).
    Kiln::Vector2 size { 900.0f, 110.0f };
    // From the top of the safe area down to the pill's centre: below the top row (the money
    // counter with the hospital's level under it, and the gear). An open upgrade card is built
    // later, so it is drawn over the notice.
    float fromTop = 390.0f;
    float markSize = 72.0f;
    Kiln::Color pill = Palette::Glass;
    Kiln::Color mark = Palette::Red;
    Kiln::Color text = Palette::White;
    float textSize = TypeScale::Small;
};

struct UnsavedProgressNoticeParts {
    // Stretched over the safe area; holds the component, always on.
    Kiln::GameObject* root = nullptr;
    // The pill, switched on while writes fail.
    Kiln::GameObject* pill = nullptr;
    Kiln::TextLabel* text = nullptr;
    UnsavedProgressNotice* notice = nullptr;
};

// Call inside the scene's build, or before its first frame.
UnsavedProgressNoticeParts BuildUnsavedProgressNotice(
    Kiln::Canvas& canvas, const UnsavedProgressNoticeTuning& tuning = {});

} // namespace Orv::Wardhopper
