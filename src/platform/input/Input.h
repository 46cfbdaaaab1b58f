#pragma once
// Touch input, polled once per frame.
//
// Every source feeds one queue of raw events: SDL finger events (touch screens), the left mouse
// button as a touch on a desktop, and injected touches (tests, the autopilot). Poll() turns the
// queue into touches with phases, once per frame, at the start of the frame; between two polls
// the touches seen by the game do not change.
//
// Guarantees, whatever the source sends:
// - a finger that goes down and up within one frame is still seen as Began for a frame, then as
//   Ended the next (events that would skip a phase wait for the next poll); a touch is seen
//   Began where it went down, and moves that came in the same frame are seen the next;
// - positions are clamped into the screen; events with NaN or absurd coordinates are ignored
//   (an end or cancel with a bad position still ends the touch, at its last position);
// - at most MaxTouches fingers at once, later ones are ignored until they lift;
// - finger ids are distinct: an injected touch whose id a finger or the mouse holds is ignored
//   until it lifts;
// - a move or end for a finger that is not down is ignored; a second begin for a finger that is
//   down is taken as a move to the new point;
// - CancelAll() (the app going to the background) ends every live touch as Cancelled;
// - a flood of events (thousands in one frame) is folded so that each finger's backlog stays a
//   few events: a finger's touch still ends when it lifts, a few frames later at most, and the
//   queue never grows past what it reserved.
//
// Keys go the same way: presses queue up (from SDL or injected) and Poll() makes them this
// frame's; a key pressed several times between two polls counts once, and held-key repeats are
// not presses.
//
// Every event that joins the queue is first raised through EventQueued (a recorder keeps them,
// with PollCount() as the frame that will see them); Feed() puts such an event back through the
// same queue, so a recorded session replays exactly.
#include "event/Event.h"
#include "input/InputEvent.h"
#include "input/Key.h"
#include "input/Touch.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

union SDL_Event;

namespace Kiln {

class RenderWorld;

class Input {
public:
    static constexpr int MaxTouches = 10;

    Input();

    // Builds this frame's touches from the queued events. Engine::Frame calls it once a frame.
    void Poll();

    int TouchCount() const { return _touchCount; }
    // Touches in the order they began, oldest (index 0) first. An index out of range gives a
    // default touch with fingerId -1 and phase Cancelled.
    const Touch& GetTouch(int index) const;
    std::span<const Touch> Touches() const { return { _touches.data(), static_cast<std::size_t>(_touchCount) }; }
    // The touch with this finger id this frame, or null.
    const Touch* FindTouch(int fingerId) const;

    // Where the pointer is, in pixels from the bottom-left: the first touch while there is one,
    // else the last place the mouse or a touch was seen.
    Vector2 PointerPosition() const { return _pointerPosition; }

    // Whether `key` went down between the last two polls; the same answer all frame.
    bool WasKeyPressed(Key key) const;

    // Feeds one SDL event; the window loop calls it for every event. The screen's size is the
    // drawable's pixels; the window's is its size in points, which mouse coordinates count in
    // (0: the same as the screen's). Finger events are fractions of the window and need no
    // window size. Finger events, the left mouse button and mouse motion are used; mouse events that
    // SDL makes up from touches (and touches it makes up from the mouse) are ignored so nothing
    // counts twice. Going to the background or losing focus cancels every touch. Escape and the
    // phone's Back key press Key::Back.
    void HandleSdlEvent(
        const SDL_Event& event, int screenWidth, int screenHeight, int windowWidth = 0, int windowHeight = 0);

    // Every live touch is reported Cancelled at the next poll; events queued before this call are
    // dropped, later ones count.
    void CancelAll();

    // Whether the left mouse button is down now, as the system says (the window loop asks it when
    // the window comes back). A button that went up while the window was away (unmapped in the
    // middle of a drag) never told SDL, which then takes the next press for the same hold and
    // drops it: from here that press is read from what SDL does report of it, the motion with the
    // button held or the release, so the next press after a cancel begins a touch.
    void SetMouseButtonDown(bool down);

    // Injected touches, in pixels from the bottom-left, through the same queue as real ones.
    // fingerId is the id the touch is reported with.
    void InjectBegin(int fingerId, Vector2 pixels);
    void InjectMove(int fingerId, Vector2 pixels);
    void InjectEnd(int fingerId, Vector2 pixels);
    void InjectCancel(int fingerId, Vector2 pixels);
    // An injected key press, seen at the next poll like a real one.
    void InjectKeyPress(Key key);

    // Raised for each event as it joins the queue, before any merging; also for CancelAll and key
    // presses. Handlers must not feed or inject from inside the raise.
    Event<const InputEvent&> EventQueued;
    // Queues a recorded event as it was queued then (no clamping again), raising EventQueued.
    void Feed(const InputEvent& event);
    // Polls run so far: an event queued now is first seen by the poll with this index (from 0).
    std::int64_t PollCount() const { return _pollCount; }

    // The screen whose size clamps injected positions (the engine's render world). Without one,
    // the size last given to HandleSdlEvent is used.
    void SetScreen(const RenderWorld* screen) { _screen = screen; }

private:
    using Source = InputEvent::Source;
    using Kind = InputEvent::Kind;

    struct TouchKey {
        Source source = Source::Injected;
        std::int64_t device = 0;
        std::int64_t id = 0;
        friend bool operator==(const TouchKey&, const TouchKey&) = default;
    };

    struct RawEvent {
        Kind kind;
        TouchKey key;
        Vector2 position; // pixels, already clamped
        bool valid; // false: NaN or absurd coordinates
    };

    struct Slot {
        bool live = false;
        TouchKey key;
        Touch touch;
        Vector2 previous { 0.0f };
        std::uint64_t order = 0; // begin sequence, oldest first
        bool beganNow = false; // began in this poll
        bool finalNow = false; // ended or cancelled in this poll
    };

    void Enqueue(Kind kind, TouchKey key, float x, float y, int width, int height);
    void Push(const RawEvent& event);
    void Inject(Kind kind, int fingerId, Vector2 pixels);
    Slot* FindSlot(const TouchKey& key);
    // Applies one event; false when it must wait for the next poll.
    bool Apply(const RawEvent& event);
    int AllocateFingerId() const;
    void Screen(int& width, int& height) const;

    static constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);
    std::array<bool, KeyCount> _keysQueued {}; // pressed since the last poll
    std::array<bool, KeyCount> _keysPressed {}; // this frame's presses

    std::vector<RawEvent> _queue;
    std::array<Slot, MaxTouches> _slots {};
    std::array<Touch, MaxTouches> _touches {};
    int _touchCount = 0;
    std::uint64_t _nextOrder = 1;
    bool _cancelPending = false;
    // The left button as SDL's button events say (down between a press and its release).
    bool _mouseDown = false;
    // SDL still holds the button down for a release it never saw: its next press is not reported.
    bool _mousePressUnreported = false;
    std::int64_t _pollCount = 0;
    Vector2 _pointerPosition { 0.0f };
    const RenderWorld* _screen = nullptr;
    int _lastWidth = 0;
    int _lastHeight = 0;
};

} // namespace Kiln
