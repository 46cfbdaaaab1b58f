#include "input/Input.h"

#include "render/RenderWorld.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Kiln {

namespace {

// Coordinates beyond this many pixels are not a finger on any screen: a corrupt event.
constexpr float AbsurdPixels = 1.0e6f;

// Events queued between two polls before a flood is folded (Push); a frame never comes close.
constexpr std::size_t QueueCapacity = 512;
// Events of one finger waiting before its later ones are folded into its last. A tap takes two
// frames to be seen (Began, then Ended), so a backlog of this many drains in a few frames.
constexpr std::size_t FingerBacklog = 8;
// Folding lets the queue pass QueueCapacity only by one event per finger that has events waiting
// (an end after a begin) and one per finger that is down: never past this, so it never grows.
constexpr std::size_t QueueReserve = 2 * QueueCapacity + Input::MaxTouches;

const Touch NoTouch {};

bool Usable(float v)
{
    return std::isfinite(v) && std::fabs(v) <= AbsurdPixels;
}

} // namespace

Input::Input()
{
    _queue.reserve(QueueReserve);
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
    const TouchKey& key = event.key;

    // This finger's events already waiting, and the last of them.
    std::size_t backlog = 0;
    RawEvent* last = nullptr;
    for (std::size_t i = _queue.size(); i-- > 0;) {
        if (_queue[i].key != key)
            continue;
        if (!last)
            last = &_queue[i];
        ++backlog;
    }
    const bool full = _queue.size() >= QueueCapacity;
    if (!full && backlog < FingerBacklog) {
        _queue.push_back(event);
        return;
    }

    // A flood: a stalled frame, or a source gone mad. Each finger's events are folded into its
    // last one so that its backlog stays short (it drains in a few frames and cannot leave a touch
    // stuck behind hundreds of stale taps) and the queue never grows past its reserve (no
    // allocation). What survives is where the finger is and whether it is down; taps within the
    // flood are lost, an end never is.
    const bool down = FindSlot(key) != nullptr;
    if (!last) {
        // Nothing of this finger waits; only the queue is full. A finger that is down keeps its
        // one event (at most MaxTouches such); a new finger starting in a flood is ignored, and
        // so are moves and ends of fingers that are not down.
        if (down)
            _queue.push_back(event);
        return;
    }
    const bool lastFinal = last->kind == Kind::End || last->kind == Kind::Cancel;
    switch (event.kind) {
    case Kind::Begin:
        // After an end: the finger lifted and came down again, taken as never having lifted,
        // now at the new point. While down: a second begin, which is a move.
        if (!event.valid)
            return;
        if (lastFinal || last->kind == Kind::Move) {
            last->kind = Kind::Move;
            last->position = event.position;
            last->valid = true;
        }
        return;
    case Kind::Move:
        if (last->kind == Kind::Move && event.valid) {
            last->position = event.position;
            last->valid = true;
        }
        return;
    case Kind::End:
    case Kind::Cancel:
        if (lastFinal)
            return;
        if (last->kind == Kind::Move) {
            // The end carries the move's point when its own is bad.
            last->kind = event.kind;
            if (event.valid) {
                last->position = event.position;
                last->valid = true;
            }
            return;
        }
        // After a begin: the end must follow it. The next begin folds into this end, so a finger
        // adds at most one event beyond its backlog.
        _queue.push_back(event);
        return;
    case Kind::CancelAll:
    case Kind::KeyPress:
        return;
    }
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
    // A recording is a file from outside: a point it calls good must still be a number.
    const bool valid = event.valid && Usable(event.position.x) && Usable(event.position.y);
    Push(RawEvent { event.kind, TouchKey { event.source, event.device, event.id },
        valid ? event.position : Vector2 { 0.0f }, valid });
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

void Input::HandleSdlEvent(const SDL_Event& event, int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    _lastWidth = screenWidth;
    _lastHeight = screenHeight;
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);

    // Mouse coordinates are in window points; on a high-density display the drawable has more
    // pixels than the window has points (two a side on most), so a point covers a block of pixels.
    const float sx = windowWidth > 0 ? w / static_cast<float>(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? h / static_cast<float>(windowHeight) : 1.0f;
    const auto mousePixels = [&](int x, int y) {
        // The centre of the pixels under the cursor's point, with y turned to count from the bottom.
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
        const Vector2 p = mousePixels(b.x, b.y);
        // A release with no press before it: the press SDL dropped, a tap.
        if (event.type == SDL_MOUSEBUTTONUP && _mousePressUnreported)
            Enqueue(Kind::Begin, TouchKey { Source::Mouse, 0, 0 }, p.x, p.y, screenWidth, screenHeight);
        _mousePressUnreported = false;
        _mouseDown = event.type == SDL_MOUSEBUTTONDOWN;
        Enqueue(event.type == SDL_MOUSEBUTTONDOWN ? Kind::Begin : Kind::End, TouchKey { Source::Mouse, 0, 0 }, p.x, p.y,
            screenWidth, screenHeight);
        break;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event.motion;
        if (m.which == SDL_TOUCH_MOUSEID)
            return;
        const Vector2 p = mousePixels(m.x, m.y);
        // The button held in a motion after a release SDL missed: the press it dropped.
        if (_mousePressUnreported && (m.state & SDL_BUTTON_LMASK) != 0) {
            _mousePressUnreported = false;
            _mouseDown = true;
            Enqueue(Kind::Begin, TouchKey { Source::Mouse, 0, 0 }, p.x, p.y, screenWidth, screenHeight);
            break;
        }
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

void Input::SetMouseButtonDown(bool down)
{
    if (_mouseDown && !down) {
        _mouseDown = false;
        _mousePressUnreported = true;
        // The lost release ends a drag that no cancel ended, where the pointer was last seen.
        Push(RawEvent { Kind::End, TouchKey { Source::Mouse, 0, 0 }, Vector2 { 0.0f }, false });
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
            // Ended this frame: the new touch begins next frame, so the end is seen. Began this
            // frame: it is reported where it went down (what decides whether it went down on a
            // button), so the second begin moves it next frame.
            if (slot->finalNow || slot->beganNow)
                return false;
            // Already down: a lost lift is likelier than a second finger with the same id.
            if (event.valid)
                slot->touch.position = event.position;
            return true;
        }
        if (!event.valid)
            return true;
        // An injected touch is reported with the id it was given; if a finger or the mouse holds
        // that id now, two touches would share it (FindTouch, the joystick's steering finger), so
        // the injected one is ignored until it lifts, like a finger beyond the tenth.
        if (event.key.source == Source::Injected) {
            for (const Slot& other : _slots)
                if (other.live && other.touch.fingerId == static_cast<int>(event.key.id))
                    return true;
        }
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
        // A touch is seen Began where it went down, and moving from the next frame on.
        if (slot->finalNow || slot->beganNow)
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
