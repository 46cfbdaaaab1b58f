#pragma once
// TouchInput: the floating joystick. Where a finger goes down a ring is drawn, with a knob that
// follows the finger but never leaves _maxTouchShift pixels from the ring's centre. The output is
// a direction only: the unit vector from the touch's start toward the knob, laid on the ground
// as (x, 0, y), or zero.
//
// Only the touch with index 0 steers. The paramedic's and the car's movers each read it once a
// frame through GetDeltaInputVector() while they are active; the joystick is drawn and updated
// only through those calls.
//
// A touch steers only if its beginning was read here, away from any UI element:
// - a touch that goes down on a button never steers, not even after it slides off the button,
//   until the finger lifts;
// - a touch whose beginning was never read (it began as a second finger, or while no mover was
//   reading) does not steer either, rather than being measured against an older touch's start;
// - with no touch on the screen the direction is zero, so a touch that vanished unread (the
//   window lost focus or was minimised, and its cancel was never read) leaves no direction behind.
// A cancelled touch gives zero and leaves ring and knob shown until the next touch begins. A
// steering touch that vanished unread hides them, since there is no finger left under them.
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {
class Canvas;
class Image;
struct Touch;
} // namespace Kiln

namespace Orv::Wardhopper {

class TouchInput : public Kiln::Component {
public:
    // Reads touch 0, updates the joystick's images and returns the stored direction as (x, 0, y):
    // screen right is world +x, screen up is world +z. Unit length or zero.
    Kiln::Vector3 GetDeltaInputVector();

    // Scene data. The radius is given in canvas units and turned into pixels on creation by the
    // canvas's scale factor; MaxTouchShift() reads it as it stands (pixels once created).
    float MaxTouchShift() const { return _maxTouchShift; }
    void SetMaxTouchShift(float radius) { _maxTouchShift = radius; }
    Kiln::Canvas* ParentCanvas() const { return _parentCanvas; }
    void SetParentCanvas(Kiln::Canvas* canvas) { _parentCanvas = canvas; }
    Kiln::Image* TouchPadStick() const { return _touchPadStick; }
    void SetTouchPadStick(Kiln::Image* knob) { _touchPadStick = knob; }
    Kiln::Image* TouchPadCircle() const { return _touchPadCircle; }
    void SetTouchPadCircle(Kiln::Image* ring) { _touchPadCircle = ring; }

    // Where the current (or last) touch went down and where the knob was last put, pixels.
    Kiln::Vector2 FirstTouch() const { return _firstTouch; }
    Kiln::Vector2 InputVector() const { return _inputVector; }
    // The last direction produced (screen axes), and the finger's last distance from its start.
    Kiln::Vector2 DeltaInputVector() const { return _deltaInputVector; }
    float CurrentTouchShift() const { return _currentTouchShift; }
    bool IsSteering() const { return _steering; }

    void Awake() override;

private:
    // Handles the touch's phase; the knob's offset from the touch's start, or zero.
    Kiln::Vector2 ReadInputDeltaVector(const Kiln::Touch& touch);
    void ShowTouchPad(Kiln::Vector2 touchPosition);
    void MoveTouchPad(Kiln::Vector2 touchPosition);
    void HideTouchPad();
    // The steering touch is gone without its end being read: stop steering and hide the pad.
    void DropUnreadSteering();

    float _maxTouchShift = 0.0f;
    Kiln::Canvas* _parentCanvas = nullptr;
    Kiln::Image* _touchPadStick = nullptr;
    Kiln::Image* _touchPadCircle = nullptr;
    Kiln::Vector2 _firstTouch { 0.0f };
    Kiln::Vector2 _inputVector { 0.0f };
    Kiln::Vector2 _deltaInputVector { 0.0f };
    float _currentTouchShift = 0.0f;
    // Whether a touch whose beginning was read here is down, and its finger id. Kept apart: any
    // int is a finger id (an injected one may be -1), so no id can stand for "none".
    bool _steering = false;
    int _steeringFinger = 0;
};

} // namespace Orv::Wardhopper
