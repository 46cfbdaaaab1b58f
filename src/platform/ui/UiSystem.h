#pragma once
// UiSystem: the engine's UI. Knows the running canvases, draws them (it is a draw source of the
// engine's render world), answers hit tests, and routes touches to buttons.
//
// Drawing: every running canvas in sort order; within one, active objects depth first in
// hierarchy order, each object's graphics in the order they were added; colour alpha multiplied
// by the enclosing canvas groups.
//
// Hit test: elements whose drawn rectangle holds the point, topmost first (the reverse of the
// drawing order): active, on a running canvas, raycast target on, not below a canvas group that
// does not block raycasts. Alpha plays no part.
//
// Pointer events: DispatchPointer runs right after Input::Poll each frame (see ui/Button.h for
// what a button hears). It only reads the touches: the game sees every touch, UI or not.
#include "math/Math.h"
#include "render/DrawList.h"
#include "ui/FontAtlas.h"
#include "ui/SafeArea.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Kiln {

class Button;
class Canvas;
class Engine;
class GameObject;
class Input;
class UiGraphic;
struct UiFrame;

class UiSystem final : public IDrawSource {
public:
    explicit UiSystem(Kiln::Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    Kiln::Engine& Engine() const { return *_engine; }

    // Presses, slides and releases of this frame's touches, to buttons.
    void DispatchPointer(const Input& input);

    // Elements under a screen point (pixels from the bottom-left), topmost first; `out` is
    // cleared first.
    void RaycastAll(Vector2 screenPoint, std::vector<UiGraphic*>& out) const;
    bool IsPointerOverUi(Vector2 screenPoint) const;

    void CollectDraws(DrawList& list) override;

    FontAtlas& Fonts() { return _fonts; }

    // Pixels at each screen edge that SafeArea rectangles keep clear (a notch, rounded corners).
    const SafeAreaInsets& ScreenInsets() const { return _insets; }
    void SetScreenInsets(const SafeAreaInsets& insets) { _insets = insets; }

    // Running canvases in drawing order (bottom first).
    const std::vector<Canvas*>& Canvases() const;

private:
    friend class Canvas;
    friend class Button;

    struct Press {
        int fingerId = -1;
        Button* button = nullptr; // null: this slot is free
        bool over = false;
    };

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Forget(Button& button);
    bool IsPressed(const Button& button) const;
    void SortCanvases() const;

    void DrawTree(
        const GameObject& object, const UiFrame& parent, float canvasScale, float alpha, DrawList& list, bool isRoot);
    void HitTree(const GameObject& object, const UiFrame& parent, Vector2 point, std::vector<UiGraphic*>& out,
        bool isRoot) const;
    // The button a touch at `point` would press: the topmost hit, bubbled up to a Button.
    Button* ButtonAt(Vector2 point) const;

    Kiln::Engine* _engine;
    FontAtlas _fonts;
    mutable std::vector<Canvas*> _canvases;
    mutable bool _canvasesSorted = true;
    std::uint64_t _nextRegistration = 1;
    std::array<Press, 10> _presses {};
    mutable std::vector<UiGraphic*> _hits;
    SafeAreaInsets _insets;
};

} // namespace Kiln
