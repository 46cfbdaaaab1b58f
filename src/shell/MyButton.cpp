#include "shell/MyButton.h"

#include "scene/GameObject.h"
#include "shell/MyVibration.h"
#include "shell/Sounds.h"
#include "tween/Tweens.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/UiGraphic.h"

namespace Harrowmint {

namespace {
// Grey multiplies the image's own colour: a white image turns (0.5, 0.5, 0.5, 1), and a coloured
// face (our images are flat shapes, their colour is their look) keeps its hue when it comes back.
constexpr float NotInteractableShade = 0.5f;
} // namespace

void MyButton::Awake()
{
    // A SetInteractable before the button woke (a panel filled while still switched off) has
    // found the image and tinted it already; looking again would take the grey for its colour.
    if (!_image)
        FindImage();
    _button = Object().GetComponent<Kiln::Button>();
    _interactable = true;
    // Through the virtual slot, so a subclass's ClickButton always runs.
    if (_button)
        _button->OnClick.Subscribe(this, &MyButton::ClickButton);
}

void MyButton::ClickButton()
{
    if (!_interactable)
        return;
    OnClick.Raise();
    Orv::Wardhopper::MyVibration::Haptic(Orv::Wardhopper::MyHapticTypes::LightImpact);
    Orv::Wardhopper::Sounds::Play(Orv::Wardhopper::SoundKind::ButtonTap);
}

void MyButton::Show(bool enable)
{
    _isShown = enable;
    if (_scalerTween.IsPlaying())
        _scalerTween.Kill(false);
    _scalerTween = Kiln::Tweens::Scale(Transform(), PopScale, _scalerDuration).OnComplete([this, enable] {
        _scalerTween = Kiln::Tweens::Scale(Transform(), enable ? 1.0f : 0.0f, _scalerDuration);
    });
}

void MyButton::SetInteractable(bool value)
{
    if (!_image)
        FindImage();
    _interactable = value;
    if (!_image)
        return;
    if (_refusedLetsTouchesThrough)
        SetHitByTouches(value);
    const float shade = value ? 1.0f : NotInteractableShade;
    _image->SetColor({ _imageColor.r * shade, _imageColor.g * shade, _imageColor.b * shade, _imageColor.a });
}

void MyButton::SetHitByTouches(bool hit)
{
    if (!_hitTargetsGathered) {
        std::vector<Kiln::UiGraphic*> graphics;
        Object().GetComponentsInChildren<Kiln::UiGraphic>(graphics, true);
        for (Kiln::UiGraphic* graphic : graphics)
            _hitTargets.emplace_back(graphic, graphic->RaycastTarget());
        _hitTargetsGathered = true;
    }
    for (const auto& [graphic, wasTarget] : _hitTargets)
        graphic->SetRaycastTarget(hit && wasTarget);
}

void MyButton::FindImage()
{
    _image = Object().GetComponent<Kiln::Image>();
    if (_image)
        _imageColor = _image->Color();
}

} // namespace Harrowmint
