/*
 * Builds the joystick's ring and knob, both hidden, under one object and hands them to the touch
 * component on that object. Everything is made inside a single scene build, and the component is
 * returned by reference.
 */
#include "city/screens/JoystickBuilder.h"

#include "character/TouchInput.h"
#include "city/screens/UiParts.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

namespace Orv::Wardhopper {

namespace {
Kiln::Image& MakePadImage(
    Kiln::GameObject& parent, const char* name, float diameter, Kiln::UiShape shape, const Kiln::Color& color)
{
    Kiln::GameObject& object = UiParts::Element(parent, name, UiParts::Middle, { diameter, diameter });
    Kiln::Image& image = UiParts::Overlay(object, shape, color);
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
        // The ring is created before the knob so that the knob is drawn over it.
        Kiln::Image& ring
            = MakePadImage(root, "TouchPadCircle", tuning.ringDiameter, Kiln::UiShape::Ring, tuning.ringColor);
        ring.SetThickness(tuning.ringThickness);
        Kiln::Image& knob
            = MakePadImage(root, "TouchPadStick", tuning.knobDiameter, Kiln::UiShape::Circle, tuning.knobColor);
        input = &root.AddComponent<TouchInput>();
        // With the defaults the knob's centre may move 130 units, exactly the ring's outer radius
        // (260 / 2).
        input->SetMaxTouchShift(tuning.maxTouchShift);
        input->SetParentCanvas(&canvas);
        input->SetTouchPadCircle(&ring);
        input->SetTouchPadStick(&knob);
    });
    // The pointer is set inside the lambda, so this relies on the build having run it before
    // returning.
    return *input;
}

} // namespace Orv::Wardhopper
