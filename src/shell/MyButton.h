#pragma once
// MyButton: every tappable control of the game. It sits beside the engine's Button and an Image
// on the same scene object, turns the engine button's click into its own OnClick with a light
// haptic tap and a tap sound, can refuse clicks (tinted grey), and pops in and out with a
// two-step scale.
#include "event/Event.h"
#include "math/Math.h"
#include "scene/Component.h"
#include "tween/TweenHandle.h"

#include <utility>
#include <vector>

namespace Kiln {
class Button;
class Image;
class UiGraphic;
} // namespace Kiln

namespace Harrowmint {

class MyButton : public Kiln::Component {
public:
    static constexpr float PopScale = 1.25f;

    // Raised for each click accepted while interactable, in the input phase of the frame, before
    // the haptic tap is asked for.
    Kiln::Event<> OnClick;

    // Finds the engine button and image on this object and listens to the button's clicks.
    // Subclasses that override it run this first.
    void Awake() override;

    // Pops the button in (scale -> 1.25 -> 1) or out (scale -> 1.25 -> 0), each step taking
    // ScalerDuration seconds, out-quad. A new Show kills the running one where it stands.
    void Show(bool enable);
    // The last value given to Show; false until then.
    bool IsShown() const { return _isShown; }

    // Accepts or refuses clicks; the image shows its own colour or a grey shade of it (white or
    // (0.5, 0.5, 0.5, 1) for a white image). The engine button stays interactable: taps still
    // arrive and ClickButton drops them.
    void SetInteractable(bool value);
    bool Interactable() const { return _interactable; }

    // Scene data: a refused button that is then only a label (a price tag over the play field)
    // lets touches through to what lies under it, the joystick first: its drawn shapes leave the
    // hit test while it refuses and come back as they were when it accepts again.
    void SetRefusedLetsTouchesThrough(bool through) { _refusedLetsTouchesThrough = through; }

    // Scene data: seconds per step of the pop.
    float ScalerDuration() const { return _scalerDuration; }
    void SetScalerDuration(float seconds) { _scalerDuration = seconds; }

    Kiln::Button* EngineButton() const { return _button; }

protected:
    // The engine button's click. Raises OnClick and asks for a LightImpact tap and the tap sound,
    // only while interactable. Overrides run it first and then add their own behaviour.
    virtual void ClickButton();

    float _scalerDuration = 0.25f;
    Kiln::Button* _button = nullptr;
    Kiln::TweenHandle _scalerTween;
    bool _interactable = true;
    Kiln::Image* _image = nullptr;

private:
    void FindImage();

    void SetHitByTouches(bool hit);

    Kiln::Color _imageColor; // the image's colour when found: what "untinted" means
    bool _refusedLetsTouchesThrough = false;
    // The button's graphics and whether each was a hit target, gathered at the first refusal.
    std::vector<std::pair<Kiln::UiGraphic*, bool>> _hitTargets;
    bool _hitTargetsGathered = false;
    bool _isShown = false;
};

} // namespace Harrowmint
