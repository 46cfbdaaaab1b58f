#pragma once
// The few builder steps every screen of the city is put together with: an element, a shape, a
// text. Their colours and sizes come from UiStyle.h.
#include "city/screens/UiStyle.h"
#include "math/Math.h"
#include "ui/Image.h"

#include <string_view>

namespace Kiln {
class GameObject;
class TextLabel;
} // namespace Kiln

namespace Orv::Wardhopper {

namespace UiParts {

constexpr Kiln::Vector2 Middle { 0.5f, 0.5f };

// An element centred on `anchor` of its parent, `size` canvas units, moved by `offset`.
Kiln::GameObject& Element(Kiln::GameObject& parent, std::string_view name, Kiln::Vector2 anchor, Kiln::Vector2 size,
    Kiln::Vector2 offset = { 0.0f, 0.0f });
// An element as large as its parent.
Kiln::GameObject& Stretched(Kiln::GameObject& parent, std::string_view name);

// A shape on `object` that takes touches: a button's image, a panel's shade.
Kiln::Image& Shape(Kiln::GameObject& object, Kiln::UiShape shape, Kiln::Color color, float cornerRadius = 0.0f);
// A shape that is only drawn: touches go through it to what is under it (a face on a button, a
// marker over the 3D view, which must not stop a touch from steering).
Kiln::Image& Overlay(Kiln::GameObject& object, Kiln::UiShape shape, Kiln::Color color, float cornerRadius = 0.0f);

// A text on `object`, centred in its rectangle.
Kiln::TextLabel& Label(Kiln::GameObject& object, std::string_view text, float fontSize, Kiln::Color color);
// An element holding a text.
Kiln::TextLabel& Text(Kiln::GameObject& parent, std::string_view name, std::string_view text, float fontSize,
    Kiln::Color color, Kiln::Vector2 anchor, Kiln::Vector2 size, Kiln::Vector2 offset = { 0.0f, 0.0f });

} // namespace UiParts

} // namespace Orv::Wardhopper
