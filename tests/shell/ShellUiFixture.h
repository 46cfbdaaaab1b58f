#pragma once
// A fixture for the shell's UI tests: a full-screen canvas and buttons built the way the city
// builds them (UiRect, Image, engine Button and the game's button on one object), and taps that
// travel the real input path.
#include "scene/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TouchScript.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/UiRect.h"

#include <string>

namespace Harrowmint::Testing {

class ShellUiFixture : public Kiln::Testing::EngineFixture {
protected:
    Kiln::GameObject& MakeCanvas(const std::string& name)
    {
        Kiln::GameObject& object = Make(name);
        object.AddComponent<Kiln::Canvas>();
        return object;
    }

    // A 200 x 200 button centred at `anchor` (0..1 of the screen) under `parent`.
    template <class T>
    T& MakeButton(Kiln::GameObject& parent, const std::string& name, Kiln::Vector2 anchor = { 0.5f, 0.5f })
    {
        Kiln::GameObject& object = Make(name, &parent);
        auto& rect = object.AddComponent<Kiln::UiRect>();
        rect.SetAnchor(anchor);
        rect.SetSize({ 200.0f, 200.0f });
        object.AddComponent<Kiln::Image>().SetShape(Kiln::UiShape::RoundedRect);
        object.AddComponent<Kiln::Button>();
        return object.AddComponent<T>();
    }

    // A real tap in the middle of the element, through input and the UI's hit test.
    void TapOn(Kiln::Component& element)
    {
        const Kiln::Vector2 at = element.Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center();
        touch.Tap(at);
    }

    Kiln::Testing::TouchScript touch { engine };
};

} // namespace Harrowmint::Testing
