#pragma once
// MarkerView: one screen marker pointing at a scene object.
//
// Every frame (after the updates, once the camera has followed what it follows) it projects its
// target into screen pixels and keeps the result inside a margin of the screen, so a target off
// screen, even behind the camera, is shown at the nearest screen edge:
// - margins come from the background's size w x h in pixels: x stays in [0.45 w, width - 0.45 w],
//   y in [0.45 h, height - 0.45 h], each bound moved in by the screen's inset at its edge (a
//   notch, the system's bars: UiSystem::ScreenInsets), so a marker is never held under them;
// - a target behind the camera is first brought just in front of it, keeping its sideways offset,
//   so it lands far off screen on its own side and is clamped to that edge;
// - the offset's y lifts the marker by that many pixels; its x and z are not used.
// With an arrow set, the arrow is shown only while the marker is held at the edge, turned toward
// where the target really is; over an on-screen target the marker shows without it.
// Without a target (before Init) the marker does nothing.
// Markers held at one spot of the edge (patients of one far district) are shown as one: the
// spawner covers all but the first and has that one count them on its badge (Cover, ShowCount).
// A covered marker keeps placing itself, so it comes back the frame its target moves apart.
// A marker may be kept out of a band along the top of the safe area (the top row: the money
// counter, the gear and the level under them): one whose disc would reach into it is put just
// below it, with its arrow toward its target as at an edge.
// When the screen changes size or insets (a resized window, a turned phone) the bounds are worked
// out again for the new screen before the next placement, as Init would have them on that screen.
#include "math/Math.h"
#include "scene/Component.h"
#include "ui/SafeArea.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kiln {
class Camera;
class GameObject;
class Image;
class TextLabel;
class UiRect;
} // namespace Kiln

namespace Orv::Wardhopper {

// Canvas units: the band's sides from the screen's middle and its depth from the top of the safe
// area. A depth of 0 keeps nothing out.
struct MarkerKeepOut {
    float left = 0.0f;
    float right = 0.0f;
    float belowTop = 0.0f;
};

class MarkerView : public Kiln::Component {
public:
    // Points the marker at `target` as seen by `camera` on a screen of `canvasSize` pixels and
    // places it at once.
    void Init(Kiln::GameObject* target, Kiln::Camera* camera, Kiln::Vector2 canvasSize);

    Kiln::GameObject* Target() const { return _target; }
    // The last projection of the target: pixels from the bottom-left, z the depth.
    Kiln::Vector3 InScreenPosition() const { return _inScreenPosition; }
    // Where the marker was put last (pixels), and whether it was held at the screen's edge.
    Kiln::Vector2 PlacedPosition() const { return _placed; }
    bool IsAtEdge() const { return _atEdge; }
    float XMin() const { return _xMin; }
    float XMax() const { return _xMax; }
    float YMin() const { return _yMin; }
    float YMax() const { return _yMax; }

    // Places the marker now, as its LateUpdate does; the LateUpdate of a frame in which it was
    // placed so already does not place it again.
    void Refresh();
    // Pixels across the marker's disc: two markers closer than this hide each other.
    float DiscPixels() const;
    // Hidden under another marker that stands for it (drawn at scale 0), or shown again.
    void Cover(bool covered);
    bool IsCovered() const { return _covered; }
    // How many markers this one stands for; more than one shows the count on its badge.
    void ShowCount(int count);
    int GroupCount() const { return _groupCount; }
    Kiln::TextLabel* CountBadge() const { return _countBadge; }

    // Scene data.
    void SetBGRect(Kiln::UiRect* rect) { _BGRect = rect; }
    void SetOffset(Kiln::Vector3 offset) { _offset = offset; }
    void SetArrow(Kiln::Image* arrow) { _arrow = arrow; }
    // Canvas units from the marker's centre to where the arrow sits, along its direction.
    void SetArrowDistance(float distance) { _arrowDistance = distance; }
    // Canvas units across the disc.
    void SetDiscSize(float size) { _discSize = size; }
    void SetKeepOut(const MarkerKeepOut& band) { _keepOut = band; }
    // The label on a small badge (its parent object, switched off while the count is 1).
    void SetCountBadge(Kiln::TextLabel* badge) { _countBadge = badge; }
    // Drawn see-through (over what it crosses), or whole again. Needs a canvas group on the
    // marker's object; without one it does nothing.
    void Fade(bool faded);
    bool IsFaded() const { return _faded; }
    // A marker that tells kinds apart: one icon object and one colour of the disc (and arrow) per
    // kind, in kind order. ShowKind switches that kind's icon on and the others off.
    void SetKinds(Kiln::Image* disc, std::vector<Kiln::GameObject*> icons, std::vector<Kiln::Color> colors);
    void ShowKind(std::size_t kind);
    std::size_t Kind() const { return _kind; }

    void LateUpdate() override;

private:
    void Place();
    // The bounds for a screen of `canvasSize` pixels, the background at its current scale.
    void Fit(Kiln::Vector2 canvasSize);
    void ShowArrow(bool atEdge, Kiln::Vector2 toward);
    Kiln::UiRect* OwnRect();
    // The background's size in screen pixels (its canvas's scale applied).
    Kiln::Vector2 BackgroundPixels() const;

    Kiln::UiRect* _BGRect = nullptr;
    Kiln::Vector3 _offset { 0.0f };
    Kiln::GameObject* _target = nullptr;
    Kiln::Camera* _camera = nullptr;
    Kiln::Vector2 _screenSize { 0.0f };
    Kiln::Vector3 _inScreenPosition { 0.0f };
    float _xMin = 0.0f;
    float _xMax = 0.0f;
    float _yMin = 0.0f;
    float _yMax = 0.0f;
    MarkerKeepOut _keepOut;
    // The band kept out, in pixels for the fitted screen: its sides and its lower edge.
    float _keepOutLeft = 0.0f;
    float _keepOutRight = 0.0f;
    float _keepOutBottom = 0.0f;
    Kiln::Image* _arrow = nullptr;
    float _arrowDistance = 0.0f;
    Kiln::UiRect* _rect = nullptr;
    Kiln::Vector2 _placed { 0.0f };
    // The camera's screen in pixels and the screen's insets when the bounds were last worked out.
    Kiln::Vector2 _fittedScreen { 0.0f };
    Kiln::SafeAreaInsets _fittedInsets;
    bool _atEdge = false;
    float _discSize = 0.0f;
    bool _covered = false;
    int _groupCount = 1;
    Kiln::TextLabel* _countBadge = nullptr;
    // What the badge reads, so an unchanged count writes no text.
    int _shownCount = 1;
    bool _faded = false;
    std::int64_t _refreshedFrame = -1;
    Kiln::Image* _disc = nullptr;
    std::vector<Kiln::GameObject*> _kindIcons;
    std::vector<Kiln::Color> _kindColors;
    std::size_t _kind = 0;
};

} // namespace Orv::Wardhopper
