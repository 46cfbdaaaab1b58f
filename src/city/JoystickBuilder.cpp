/*
 * Puts the touch joystick together on a canvas: two round images that start hidden, and on their
 * parent the TouchInput that is given both. Only the images are switched off, so the object with
 * the TouchInput stays active while nothing is drawn.
 */
#include "city/JoystickBuilder.h"

#include "character/TouchInput.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

namespace Orv::Wardhopper {

namespace {
Kiln::Image& MakePadImage(Kiln::Scene& scene, const char* name, Kiln::GameObject& parent, float diameter,
    Kiln::UiShape shape, const Kiln::Color& color)
{
    Kiln::GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<Kiln::UiRect>().SetSize({ diameter, diameter });
    Kiln::Image& image = object.AddComponent<Kiln::Image>();
    image.SetShape(shape);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    // Shown where a finger goes down.
    object.SetActive(false);
    return image;
}
} // namespace

TouchInput& BuildJoystick(Kiln::Canvas& canvas, const JoystickTuning& tuning)
{
    Kiln::Scene& scene = canvas.Object().OwnerScene();
    TouchInput* input = nullptr;
    scene.Build([&] {
        Kiln::GameObject& root = scene.CreateObject("Joystick", &canvas.Object());
        Kiln::Image& ring
            = MakePadImage(scene, "TouchPadCircle", root, tuning.ringDiameter, Kiln::UiShape::Ring, tuning.ringColor);
        ring.SetThickness(tuning.ringThickness);
        Kiln::Image& knob
            = MakePadImage(scene, "TouchPadStick", root, tuning.knobDiameter, Kiln::UiShape::Circle, tuning.knobColor);
        input = &root.AddComponent<TouchInput>();
        // The default 130 is half the ring's diameter of 260, so at full shift the knob's centre
        // reaches the ring's outer edge; change the two together.
        input->SetMaxTouchShift(tuning.maxTouchShift);
        input->SetParentCanvas(&canvas);
        input->SetTouchPadCircle(&ring);
        input->SetTouchPadStick(&knob);
    });
    // Build must have run the lambda by now, or input would still be null.
    return *input;
}

} // namespace Orv::Wardhopper
