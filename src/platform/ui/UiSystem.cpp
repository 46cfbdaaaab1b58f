#include "ui/UiSystem.h"

#include "core/Engine.h"
#include "input/Input.h"
#include "log/Log.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/UiGraphic.h"
#include "ui/UiRect.h"

#include <algorithm>

namespace Kiln {

namespace {

// A running canvas on `object` other than the one being walked: it draws and hits on its own.
bool HasRunningCanvas(const GameObject& object)
{
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsRunning();
}

} // namespace

UiSystem::UiSystem(Kiln::Engine& engine)
    : _engine(&engine)
{
    _canvases.reserve(64);
    _hits.reserve(256);
    engine.Render().Add(*this);
    // Injected touches are clamped to the screen the UI draws on.
    engine.Input().SetScreen(&engine.Render());
}

// The engine's renderer and input must still exist here, as both are called to drop their link to
// this object.
UiSystem::~UiSystem()
{
    _engine->Render().Remove(*this);
    _engine->Input().SetScreen(nullptr);
}

// The growing number breaks ties in sort order: of two equal canvases, the one registered later is
// drawn on top. Registering a canvas again therefore moves it above its equals.
void UiSystem::Register(Canvas& canvas)
{
    canvas._registration = _nextRegistration++;
    _canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas)
{
    auto it = std::find(_canvases.begin(), _canvases.end(), &canvas);
    if (it != _canvases.end())
        _canvases.erase(it);
}

void UiSystem::SortCanvases() const
{
    // Insertion sort: nearly always sorted already, and std::stable_sort may allocate.
    for (std::size_t i = 1; i < _canvases.size(); ++i) {
        // With sort orders 0, 5, 3, the last canvas is lifted out, 5 shifts right, and the loop
        // stops at 0, giving 0, 3, 5.
        Canvas* c = _canvases[i];
        std::size_t j = i;
        for (; j > 0; --j) {
            const Canvas* prev = _canvases[j - 1];
            if (prev->_sortOrder < c->_sortOrder
                || (prev->_sortOrder == c->_sortOrder && prev->_registration < c->_registration))
                break;
            _canvases[j] = _canvases[j - 1];
        }
        _canvases[j] = c;
    }
}

const std::vector<Canvas*>& UiSystem::Canvases() const
{
    SortCanvases();
    return _canvases;
}

// Clears the slots without raising OnPointerUp. The search goes on after a match because two
// fingers may hold the same button.
void UiSystem::Forget(Button& button)
{
    for (Press& press : _presses)
        if (press.button == &button)
            press = Press {};
}

bool UiSystem::IsPressed(const Button& button) const
{
    for (const Press& press : _presses)
        if (press.button == &button)
            return true;
    return false;
}

// ---- drawing ----

void UiSystem::DrawTree(
    const GameObject& object, const UiFrame& parent, float canvasScale, float alpha, DrawList& list, bool isRoot)
{
    if (!object.ActiveInHierarchy() || (!isRoot && HasRunningCanvas(object)))
        return;
    const UiFrame frame = isRoot ? parent : Detail::ChildFrame(parent, object);
    // The kept lookups answer "none here" for most objects at once; only objects that have one
    // walk their components (one object may hold several groups or graphics).
    const std::size_t count = object.ComponentCount();
    if (object.GetComponent<CanvasGroup>())
        for (std::size_t i = 0; i < count; ++i)
            if (const auto* group = dynamic_cast<const CanvasGroup*>(&object.ComponentAt(i));
                group && group->IsRunning())
                alpha *= group->Alpha();
    const bool hasRect = object.GetComponent<UiRect>() != nullptr;
    const bool hasGraphic = object.GetComponent<UiGraphic>() != nullptr;
    for (std::size_t i = 0; hasGraphic && i < count; ++i) {
        auto* graphic = dynamic_cast<UiGraphic*>(&object.ComponentAt(i));
        if (!graphic || !graphic->IsRunning())
            continue;
        if (hasRect) {
            graphic->Emit(*this, frame, canvasScale, alpha, list);
        } else if (!graphic->_warnedNoRect) {
            graphic->_warnedNoRect = true;
            Log::Warning("UI element '" + object.Name() + "' has no UiRect; it is not drawn or hit");
        }
    }
    for (const GameObject* child : object.Children())
        DrawTree(*child, frame, canvasScale, alpha, list, false);
}

void UiSystem::CollectDraws(DrawList& list)
{
    SortCanvases();
    list.atlas = &_fonts.Atlas();
    for (Canvas* canvas : _canvases) {
        const GameObject& root = canvas->Object();
        // Groups above the canvas still fade it; the canvas's own object is walked as the root.
        const float alpha = root.Parent() ? CanvasGroup::Combined(*root.Parent()).alpha : 1.0f;
        DrawTree(root, Detail::CanvasFrame(*canvas), canvas->ScaleFactor(), alpha, list, true);
    }
}

// ---- hit testing ----

void UiSystem::HitTree(
    const GameObject& object, const UiFrame& parent, Vector2 point, std::vector<UiGraphic*>& out, bool isRoot) const
{
    if (!object.ActiveInHierarchy() || (!isRoot && HasRunningCanvas(object)))
        return;
    // As in DrawTree: only objects that have a group or a graphic walk their components.
    const std::size_t count = object.ComponentCount();
    if (object.GetComponent<CanvasGroup>()) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto* group = dynamic_cast<const CanvasGroup*>(&object.ComponentAt(i));
            if (group && group->IsRunning() && !group->BlocksRaycasts())
                return;
        }
    }
    const UiFrame frame = isRoot ? parent : Detail::ChildFrame(parent, object);
    if (object.GetComponent<UiRect>() && object.GetComponent<UiGraphic>()) {
        const ScreenRect rect = frame.Screen();
        if (rect.Contains(point))
            for (std::size_t i = 0; i < count; ++i)
                if (auto* graphic = dynamic_cast<UiGraphic*>(&object.ComponentAt(i));
                    graphic && graphic->IsRunning() && graphic->RaycastTarget())
                    out.push_back(graphic);
    }
    for (const GameObject* child : object.Children())
        HitTree(*child, frame, point, out, false);
}

void UiSystem::RaycastAll(Vector2 screenPoint, std::vector<UiGraphic*>& out) const
{
    out.clear();
    SortCanvases();
    // Top canvas first; within a canvas the walk gives drawing order, so reverse it.
    for (std::size_t c = _canvases.size(); c-- > 0;) {
        const Canvas* canvas = _canvases[c];
        const GameObject& root = canvas->Object();
        // HitTree starts at the canvas's object and cannot see groups above it, so they are
        // checked here.
        if (root.Parent() && !CanvasGroup::Combined(*root.Parent()).blocksRaycasts)
            continue;
        const std::size_t start = out.size();
        HitTree(root, Detail::CanvasFrame(*canvas), screenPoint, out, true);
        // Only this canvas's part is reversed. If the lower canvas draws a, b and the upper one c,
        // d, the result is d, c, b, a.
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    }
}

bool UiSystem::IsPointerOverUi(Vector2 screenPoint) const
{
    RaycastAll(screenPoint, _hits);
    return !_hits.empty();
}

Button* UiSystem::ButtonAt(Vector2 point) const
{
    RaycastAll(point, _hits);
    if (_hits.empty())
        return nullptr;
    // The topmost element takes the press; it goes to the nearest running button above it.
    for (const GameObject* o = &_hits.front()->Object(); o; o = o->Parent()) {
        const std::size_t count = o->GetComponent<Button>() ? o->ComponentCount() : 0;
        for (std::size_t i = 0; i < count; ++i)
            if (auto* button = dynamic_cast<Button*>(&o->ComponentAt(i)); button && button->IsRunning())
                return button;
        if (o->GetComponent<Canvas>())
            break;
    }
    return nullptr;
}

// ---- pointer events ----

void UiSystem::DispatchPointer(const Input& input)
{
    // A press whose touch vanished without an end (it cannot, but a skipped frame must not leave
    // a button held forever) is released without a click.
    for (Press& press : _presses) {
        if (!press.button || input.FindTouch(press.fingerId))
            continue;
        Button* button = press.button;
        // Emptied before the event, so IsPressed no longer counts this finger inside the handler.
        press = Press {};
        button->OnPointerUp.Raise();
    }

    for (const Touch& touch : input.Touches()) {
        Press* press = nullptr;
        for (Press& p : _presses)
            if (p.button && p.fingerId == touch.fingerId)
                press = &p;

        switch (touch.phase) {
        case TouchPhase::Began: {
            if (press)
                break;
            Button* button = ButtonAt(touch.position);
            // A button that is not interactable still absorbs the touch; nothing beneath it is
            // tried.
            if (!button || !button->IsInteractable())
                break;
            // Takes the first free slot. When all are in use the touch presses nothing, and its
            // later phases are ignored.
            for (Press& p : _presses) {
                if (p.button)
                    continue;
                p = Press { touch.fingerId, button, true };
                button->OnPointerDown.Raise();
                break;
            }
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            if (!press)
                break;
            // Leaving raises OnPointerExit once; sliding back only sets the flag again, so a
            // second exit can be reported. The press stays with its button throughout.
            const bool over = ButtonAt(touch.position) == press->button;
            if (press->over && !over) {
                press->over = false;
                press->button->OnPointerExit.Raise();
            } else if (over) {
                press->over = true;
            }
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!press)
                break;
            Button* button = press->button;
            // Free the slot before raising: a handler may press, disable or re-enable things.
            *press = Press {};
            // The hit is tested before OnPointerUp, so a handler that moves the layout cannot
            // change the outcome. IsInteractable is read afterwards, so a handler that disables
            // the button stops the click. A cancelled touch never clicks.
            const bool overButton = touch.phase == TouchPhase::Ended && ButtonAt(touch.position) == button;
            button->OnPointerUp.Raise();
            if (overButton && button->IsInteractable())
                button->OnClick.Raise();
            break;
        }
        }
    }
}

} // namespace Kiln
