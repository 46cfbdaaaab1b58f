#include "input/Input.h"

#include "render/RenderWorld.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Kiln {

namespace {

// Coordinates beyond this many pixels are not a finger on any screen: a corrupt event.
constexpr float AbsurdPixels = 1.0e6f;

// Events queued between two polls before moves start to be merged; a frame never comes close.
constexpr std::size_t QueueCapacity = 512;

const Touch NoTouch {};

bool Usable(float v)
{
    return std::isfinite(v) && std::fabs(v) <= AbsurdPixels;
}

} // namespace

Input::Input()
{
    _queue.reserve(QueueCapacity);
}

const Touch& Input::GetTouch(int index) const
{
    if (index < 0 || index >= _touchCount)
        return NoTouch;
    return _touches[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const
{
    for (int i = 0; i < _touchCount; ++i)
        if (_touches[static_cast<std::size_t>(i)].fingerId == fingerId)
            return &_touches[static_cast<std::size_t>(i)];
    return nullptr;
}

void Input::Screen(int& width, int& height) const
{
    if (_screen) {
        width = _screen->ScreenWidth();
        height = _screen->ScreenHeight();
    } else {
        width = _lastWidth;
        height = _lastHeight;
    }
}

void Input::Enqueue(Kind kind, TouchKey key, float x, float y, int width, int height)
{
    RawEvent event { kind, key, { 0.0f, 0.0f }, Usable(x) && Usable(y) };
    if (event.valid) {
        // A finger resting on the bezel can report a little outside; keep it on the screen.
        if (width > 0)
            x = std::clamp(x, 0.0f, static_cast<float>(width));
        if (height > 0)
            y = std::clamp(y, 0.0f, static_cast<float>(height));
        event.position = { x, y };
    }
    Push(event);
}

void Input::Push(const RawEvent& event)
{
    if (EventQueued.SubscriberCount() > 0)
        EventQueued.Raise(InputEvent {
            event.kind, event.key.source, event.key.device, event.key.id, event.position, event.valid, Key::Back });
    const Kind kind = event.kind;
    const TouchKey& key = event.key;

    if (_queue.size() >= QueueCapacity) {
        // Only a stalled frame gets here. Moves of the same finger carry no information beyond
        // the last one, so merge into it rather than grow; other events are kept, since losing
        // an end would leave a touch stuck.
        if (kind == Kind::Move) {
            for (std::size_t i = _queue.size(); i-- > 0;) {
                RawEvent& queued = _queue[i];
                if (queued.key == key) {
                    if (queued.kind == Kind::Move && event.valid)
                        queued.position = event.position;
                    if (queued.kind == Kind::Move)
                        return;
                    break;
                }
            }
            return;
        }
    }
    _queue.push_back(event);
}

void Input::Inject(Kind kind, int fingerId, Vector2 pixels)
{
    int width = 0, height = 0;
    Screen(width, height);
    Enqueue(kind, TouchKey { Source::Injected, 0, fingerId }, pixels.x, pixels.y, width, height);
}

void Input::InjectBegin(int fingerId, Vector2 pixels)
{
    Inject(Kind::Begin, fingerId, pixels);
}
void Input::InjectMove(int fingerId, Vector2 pixels)
{
    Inject(Kind::Move, fingerId, pixels);
}
void Input::InjectEnd(int fingerId, Vector2 pixels)
{
    Inject(Kind::End, fingerId, pixels);
}
void Input::InjectCancel(int fingerId, Vector2 pixels)
{
    Inject(Kind::Cancel, fingerId, pixels);
}

void Input::Feed(const InputEvent& event)
{
    switch (event.kind) {
    case Kind::CancelAll:
        CancelAll();
        return;
    case Kind::KeyPress:
        InjectKeyPress(event.key);
        return;
    case Kind::Begin:
    case Kind::Move:
    case Kind::End:
    case Kind::Cancel:
        break;
    }
    Push(RawEvent { event.kind, TouchKey { event.source, event.device, event.id },
        event.valid ? event.position : Vector2 { 0.0f }, event.valid });
}

void Input::CancelAll()
{
    if (EventQueued.SubscriberCount() > 0) {
        InputEvent cancel;
        cancel.kind = Kind::CancelAll;
        EventQueued.Raise(cancel);
    }
    _queue.clear();
    _cancelPending = true;
}

void Input::HandleSdlEvent(const SDL_Event& event, int screenWidth, int screenHeight)
{
    _lastWidth = screenWidth;
    _lastHeight = screenHeight;
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);

    // Mouse coordinates are in window points; on a high-density display the drawable has more
    // pixels than the window has points.
    const auto mousePixels = [&](std::uint32_t windowId, int x, int y) {
        float sx = 1.0f, sy = 1.0f;
        if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            if (ww > 0 && wh > 0) {
                sx = w / static_cast<float>(ww);
                sy = h / static_cast<float>(wh);
            }
        }
        // The centre of the pixel under the cursor, with y turned to count from the bottom.
        return Vector2 { (static_cast<float>(x) + 0.5f) * sx, h - (static_cast<float>(y) + 0.5f) * sy };
    };

    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        // Touches SDL makes up from the mouse: the mouse is handled as itself.
        if (f.touchId == SDL_MOUSE_TOUCHID)
            return;
        const Kind kind = event.type == SDL_FINGERDOWN ? Kind::Begin
            : event.type == SDL_FINGERUP               ? Kind::End
                                                       : Kind::Move;
        // SDL's finger coordinates are 0..1 from the top-left.
        Enqueue(kind, TouchKey { Source::Finger, f.touchId, f.fingerId }, f.x * w, (1.0f - f.y) * h, screenWidth,
            screenHeight);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT)
            return;
        const Vector2 p = mousePixels(b.windowID, b.x, b.y);
        Enqueue(event.type == SDL_MOUSEBUTTONDOWN ? Kind::Begin : Kind::End, TouchKey { Source::Mouse, 0, 0 }, p.x, p.y,
            screenWidth, screenHeight);
        break;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event.motion;
        if (m.which == SDL_TOUCH_MOUSEID)
            return;
        const Vector2 p = mousePixels(m.windowID, m.x, m.y);
        // Hovering moves the pointer but is no touch; a move for a mouse that is not down is
        // dropped in Poll like any other move without a begin.
        Enqueue(Kind::Move, TouchKey { Source::Mouse, 0, 0 }, p.x, p.y, screenWidth, screenHeight);
        break;
    }
    case SDL_KEYDOWN: {
        const SDL_Keysym& k = event.key.keysym;
        // A held key repeats; only the first press asks for anything.
        if (event.key.repeat)
            return;
        if (k.scancode == SDL_SCANCODE_ESCAPE || k.scancode == SDL_SCANCODE_AC_BACK || k.sym == SDLK_ESCAPE
            || k.sym == SDLK_AC_BACK)
            InjectKeyPress(Key::Back);
        break;
    }
    case SDL_APP_WILLENTERBACKGROUND:
        CancelAll();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
            CancelAll();
        break;
    default:
        break;
    }
}

Input::Slot* Input::FindSlot(const TouchKey& key)
{
    for (Slot& slot : _slots)
        if (slot.live && slot.key == key)
            return &slot;
    return nullptr;
}

int Input::AllocateFingerId() const
{
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Slot& slot : _slots)
            used = used || (slot.live && slot.touch.fingerId == id);
        if (!used)
            return id;
    }
}

bool Input::Apply(const RawEvent& event)
{
    Slot* slot = FindSlot(event.key);

    if (event.valid && (event.key.source == Source::Mouse || event.kind == Kind::Begin || slot))
        _pointerPosition = event.position;

    switch (event.kind) {
    case Kind::Begin:
        if (slot) {
            // Ended this frame: the new touch begins next frame, so the end is seen.
            if (slot->finalNow)
                return false;
            // Already down: a lost lift is likelier than a second finger with the same id.
            if (event.valid)
                slot->touch.position = event.position;
            return true;
        }
        if (!event.valid)
            return true;
        for (Slot& free : _slots) {
            if (free.live)
                continue;
            free = Slot {};
            free.live = true;
            free.key = event.key;
            free.order = _nextOrder++;
            free.beganNow = true;
            free.touch.fingerId
                = event.key.source == Source::Injected ? static_cast<int>(event.key.id) : AllocateFingerId();
            free.touch.position = event.position;
            free.previous = event.position;
            free.touch.phase = TouchPhase::Began;
            return true;
        }
        // More fingers than we track: this one is ignored until it lifts.
        return true;
    case Kind::Move:
        if (!slot)
            return true;
        if (slot->finalNow)
            return false;
        if (event.valid)
            slot->touch.position = event.position;
        return true;
    case Kind::End:
    case Kind::Cancel:
        if (!slot)
            return true;
        // A touch that began this frame is seen as Began first, and ends next frame.
        if (slot->finalNow || slot->beganNow)
            return false;
        if (event.valid)
            slot->touch.position = event.position;
        slot->touch.phase = event.kind == Kind::End ? TouchPhase::Ended : TouchPhase::Cancelled;
        slot->finalNow = true;
        return true;
    case Kind::CancelAll:
    case Kind::KeyPress:
        // Never queued: they act when they arrive.
        return true;
    }
    return true;
}

bool Input::WasKeyPressed(Key key) const
{
    const auto index = static_cast<std::size_t>(key);
    return index < KeyCount && _keysPressed[index];
}

void Input::InjectKeyPress(Key key)
{
    const auto index = static_cast<std::size_t>(key);
    if (index >= KeyCount)
        return;
    if (EventQueued.SubscriberCount() > 0) {
        InputEvent press;
        press.kind = Kind::KeyPress;
        press.key = key;
        EventQueued.Raise(press);
    }
    _keysQueued[index] = true;
}

void Input::Poll()
{
    ++_pollCount;
    _keysPressed = _keysQueued;
    _keysQueued.fill(false);

    // Touches reported as ended last frame are gone; the rest start the frame unchanged.
    for (Slot& slot : _slots) {
        if (!slot.live)
            continue;
        if (slot.touch.phase == TouchPhase::Ended || slot.touch.phase == TouchPhase::Cancelled) {
            slot.live = false;
            continue;
        }
        slot.previous = slot.touch.position;
        slot.touch.phase = TouchPhase::Stationary;
        slot.beganNow = false;
        slot.finalNow = false;
    }

    if (_cancelPending) {
        _cancelPending = false;
        for (Slot& slot : _slots) {
            if (!slot.live)
                continue;
            slot.touch.phase = TouchPhase::Cancelled;
            slot.finalNow = true;
        }
    }

    // Events apply in arrival order. Once one event of a finger has to wait, every later event
    // of that finger waits too, so a finger's events never overtake each other.
    std::array<TouchKey, 2 * MaxTouches> waiting {};
    std::size_t waitingCount = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _queue.size(); ++i) {
        const RawEvent event = _queue[i];
        bool wait = false;
        for (std::size_t k = 0; k < waitingCount && !wait; ++k)
            wait = waiting[k] == event.key;
        if (!wait && !Apply(event)) {
            wait = true;
            if (waitingCount < waiting.size())
                waiting[waitingCount++] = event.key;
        }
        if (wait)
            _queue[kept++] = event;
    }
    _queue.resize(kept);

    // Phases and deltas, then the touches in the order they began (insertion sort of at most
    // ten: no allocation).
    std::array<Slot*, MaxTouches> order {};
    int count = 0;
    for (Slot& slot : _slots) {
        if (!slot.live)
            continue;
        Touch& t = slot.touch;
        t.deltaPosition = slot.beganNow ? Vector2 { 0.0f } : t.position - slot.previous;
        if (t.phase == TouchPhase::Stationary && t.position != slot.previous)
            t.phase = TouchPhase::Moved;
        int j = count++;
        for (; j > 0 && order[static_cast<std::size_t>(j - 1)]->order > slot.order; --j)
            order[static_cast<std::size_t>(j)] = order[static_cast<std::size_t>(j - 1)];
        order[static_cast<std::size_t>(j)] = &slot;
    }
    _touchCount = count;
    for (int i = 0; i < count; ++i)
        _touches[static_cast<std::size_t>(i)] = order[static_cast<std::size_t>(i)]->touch;
    if (_touchCount > 0)
        _pointerPosition = _touches[0].position;
}

} // namespace Kiln
