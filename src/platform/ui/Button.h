#pragma once
// Button: a control that turns presses on the UI element under it into events.
//
// The hit test's topmost element under a touch that begins is the one pressed; the press goes
// to the nearest Button on that element's object or its ancestors, so a label on a button counts
// as the button, and a panel drawn over a button shields it. A button takes presses only while
// interactable: its own switch on, running, and every enclosing canvas group interactable.
//
// Events, raised during the input phase of the frame (Engine::Frame, after Input::Poll):
// - OnPointerDown: a touch began on the button.
// - OnPointerExit: that touch slid off the button (once per leaving).
// - OnPointerUp: that touch lifted or was cancelled, wherever it is.
// - OnClick: after OnPointerUp, when the touch lifted over the same button and the button is
//   still interactable. A press that slides off and is released elsewhere does not click;
//   sliding back on and releasing there does.
// Switching the button off forgets its presses without raising anything.
#include "event/Event.h"
#include "scene/Component.h"

namespace Kiln {

class Button : public Component {
public:
    Event<> OnClick;
    Event<> OnPointerDown;
    Event<> OnPointerUp;
    Event<> OnPointerExit;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Interactable now: its own switch, running, and every enclosing group interactable.
    bool IsInteractable() const;
    // A touch that went down on this button is still down.
    bool IsPressed() const;

    void OnDisable() override;

private:
    bool _interactable = true;
};

} // namespace Kiln
