#include "character/TouchInput.h"

#include "character/IsOverUIChecker.h"
#include "core/Engine.h"
#include "input/Input.h"
#include "scene/GameObject.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <glm/geometric.hpp>

namespace Orv::Wardhopper {

namespace {
// Shorter offsets than this count as no direction (pixels).
constexpr float MinDirectionLength = 0.00001f;

void PlaceAt(Kiln::Image* image, Kiln::Vector2 pixels)
{
    if (!image)
        return;
    if (Kiln::UiRect* rect = image->Rect())
        rect->SetScreenPosition(pixels);
}

void SetShown(Kiln::Image* image, bool shown)
{
    if (image)
        image->Object().SetActive(shown);
}
} // namespace

void TouchInput::Awake()
{
    // Canvas units to pixels: a canvas drawn twice as large doubles the radius on the screen.
    if (_parentCanvas)
        _maxTouchShift *= _parentCanvas->ScaleFactor();
}

Kiln::Vector3 TouchInput::GetDeltaInputVector()
{
    const Kiln::Input& input = Engine().Input();
    if (input.TouchCount() == 0) {
        // Every touch is gone, read or not: nothing may keep steering, nor leave the joystick
        // drawn with no finger on it.
        _deltaInputVector = Kiln::Vector2 { 0.0f };
        DropUnreadSteering();
        return { 0.0f, 0.0f, 0.0f };
    }

    const Kiln::Touch& touch = input.GetTouch(0);
    bool read = false;
    if (touch.phase == Kiln::TouchPhase::Began) {
        // A new touch 0: it may steer only if it went down away from the UI.
        _steering = false;
        _deltaInputVector = Kiln::Vector2 { 0.0f };
        if (!IsOverUIChecker::Check(Engine())) {
            _steering = true;
            _steeringFinger = touch.fingerId;
            read = true;
        }
    } else if (_steering && touch.fingerId == _steeringFinger) {
        const bool final = touch.phase == Kiln::TouchPhase::Ended || touch.phase == Kiln::TouchPhase::Cancelled;
        // A steering touch is not interrupted by passing over UI; one resting on its start point
        // over UI is left alone. Its end is always read, so the joystick never stays up after it.
        read = final || glm::length(_deltaInputVector) != 0.0f || !IsOverUIChecker::Check(Engine());
        if (final)
            _steering = false;
    } else {
        // Began over UI, or began unread: it does not steer until it lifts.
        _deltaInputVector = Kiln::Vector2 { 0.0f };
        DropUnreadSteering();
    }

    if (read) {
        const Kiln::Vector2 delta = ReadInputDeltaVector(touch);
        const float length = glm::length(delta);
        _deltaInputVector = length > MinDirectionLength ? delta / length : Kiln::Vector2 { 0.0f };
    }
    return { _deltaInputVector.x, 0.0f, _deltaInputVector.y };
}

void TouchInput::DropUnreadSteering()
{
    if (!_steering)
        return;
    // The steering touch ended while nobody read it (no mover active that frame, or touches
    // taken away in a flood): the finger is gone, so is its joystick.
    _steering = false;
    HideTouchPad();
}

Kiln::Vector2 TouchInput::ReadInputDeltaVector(const Kiln::Touch& touch)
{
    switch (touch.phase) {
    case Kiln::TouchPhase::Began:
        _firstTouch = touch.position;
        ShowTouchPad(_firstTouch);
        return Kiln::Vector2 { 0.0f };
    case Kiln::TouchPhase::Moved:
    case Kiln::TouchPhase::Stationary: {
        const Kiln::Vector2 p = touch.position;
        _currentTouchShift = glm::distance(_firstTouch, p);
        Kiln::Vector2 knob = p;
        // At or beyond the radius the knob stops on the ring, in the finger's direction.
        if (_currentTouchShift >= _maxTouchShift)
            knob = _firstTouch + (p - _firstTouch) * Kiln::Math::Clamp01(_maxTouchShift / _currentTouchShift);
        _inputVector = knob;
        MoveTouchPad(knob);
        return knob - _firstTouch;
    }
    case Kiln::TouchPhase::Ended:
        HideTouchPad();
        return Kiln::Vector2 { 0.0f };
    case Kiln::TouchPhase::Cancelled:
        // Interrupted by the system: no direction, but the joystick stays drawn until the next
        // touch begins.
        return Kiln::Vector2 { 0.0f };
    }
    return Kiln::Vector2 { 0.0f };
}

void TouchInput::ShowTouchPad(Kiln::Vector2 touchPosition)
{
    PlaceAt(_touchPadCircle, touchPosition);
    PlaceAt(_touchPadStick, touchPosition);
    SetShown(_touchPadStick, true);
    SetShown(_touchPadCircle, true);
}

void TouchInput::MoveTouchPad(Kiln::Vector2 touchPosition)
{
    PlaceAt(_touchPadStick, touchPosition);
}

void TouchInput::HideTouchPad()
{
    SetShown(_touchPadStick, false);
    SetShown(_touchPadCircle, false);
}

} // namespace Orv::Wardhopper
