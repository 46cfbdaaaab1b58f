/*
 * Makes UI objects and dresses them. Element and Stretched create a child with a UiRect, Shape and
 * Label put an image or a text on an object that exists already, and Overlay and Text are built on
 * those. Shape and Label add a component on every call without looking for an earlier one, so
 * restyle through the returned reference.
 */
#include "city/screens/UiParts.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <string>

namespace Orv::Wardhopper::UiParts {

Kiln::GameObject& Element(
    Kiln::GameObject& parent, std::string_view name, Kiln::Vector2 anchor, Kiln::Vector2 size, Kiln::Vector2 offset)
{
    // The child joins its parent's scene, so callers pass no scene.
    Kiln::GameObject& object = parent.OwnerScene().CreateObject(std::string(name), &parent);
    auto& rect = object.AddComponent<Kiln::UiRect>();
    rect.SetAnchor(anchor);
    rect.SetSize(size);
    rect.SetAnchoredPosition(offset);
    return object;
}

Kiln::GameObject& Stretched(Kiln::GameObject& parent, std::string_view name)
{
    Kiln::GameObject& object = parent.OwnerScene().CreateObject(std::string(name), &parent);
    auto& rect = object.AddComponent<Kiln::UiRect>();
    rect.SetStretch();
    // No extra size on top of the stretch, which keeps it as large as its parent.
    rect.SetSize({ 0.0f, 0.0f });
    return object;
}

Kiln::Image& Shape(Kiln::GameObject& object, Kiln::UiShape shape, Kiln::Color color, float cornerRadius)
{
    auto& image = object.AddComponent<Kiln::Image>();
    image.SetShape(shape);
    image.SetColor(color);
    image.SetCornerRadius(cornerRadius);
    return image;
}

Kiln::Image& Overlay(Kiln::GameObject& object, Kiln::UiShape shape, Kiln::Color color, float cornerRadius)
{
    Kiln::Image& image = Shape(object, shape, color, cornerRadius);
    // The one difference from Shape, which leaves this flag untouched.
    image.SetRaycastTarget(false);
    return image;
}

Kiln::TextLabel& Label(Kiln::GameObject& object, std::string_view text, float fontSize, Kiln::Color color)
{
    auto& label = object.AddComponent<Kiln::TextLabel>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    return label;
}

Kiln::TextLabel& Text(Kiln::GameObject& parent, std::string_view name, std::string_view text, float fontSize,
    Kiln::Color color, Kiln::Vector2 anchor, Kiln::Vector2 size, Kiln::Vector2 offset)
{
    // Returns the label rather than the element, so callers can adjust the text afterwards, as the
    // settings rows do to align theirs left.
    return Label(Element(parent, name, anchor, size, offset), text, fontSize, color);
}

} // namespace Orv::Wardhopper::UiParts
