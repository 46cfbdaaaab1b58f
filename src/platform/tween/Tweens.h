#pragma once
// The tween makers. Each returns a handle of a tween that is already playing: it moves from the
// value it finds when it begins (after its delay, or when its sequence reaches it) to `target`
// over `duration` seconds, with the out-quad curve unless SetEase says otherwise.
//
// Makers for other kinds of values (a canvas group's alpha, an image's colour or fill) are built
// on the generic To: a getter and a setter capturing the element, plus BindTo(element's object).
//   TweenHandle Fade(CanvasGroup& g, float alpha, float duration)
//   {
//       return Tweens::To(g.Engine().Tweens(), [&g] { return g.Alpha(); },
//                         [&g](float a) { g.SetAlpha(a); }, alpha, duration).BindTo(g.Object());
//   }
//
// The transform makers find the runner through the transform's scene and bind the tween to the
// transform's object.
#include "event/Callback.h"
#include "math/Math.h"
#include "tween/SequenceHandle.h"
#include "tween/TweenHandle.h"
#include "tween/TweenRunner.h"

#include <utility>

namespace Kiln {

class Transform;

namespace Tweens {

inline TweenHandle To(
    TweenRunner& runner, Callback<float()> getter, Callback<void(float)> setter, float target, float duration)
{
    return runner.To(std::move(getter), std::move(setter), target, duration);
}
inline TweenHandle To(TweenRunner& runner, Callback<Vector3()> getter, Callback<void(const Vector3&)> setter,
    const Vector3& target, float duration)
{
    return runner.To(std::move(getter), std::move(setter), target, duration);
}
inline TweenHandle To(TweenRunner& runner, Callback<Color()> getter, Callback<void(const Color&)> setter,
    const Color& target, float duration)
{
    return runner.To(std::move(getter), std::move(setter), target, duration);
}

// An empty sequence of `runner`, playing from the next Advance; fill it first.
inline SequenceHandle Sequence(TweenRunner& runner)
{
    return runner.CreateSequence();
}

// World position. Written every frame, so a moving parent does not drag the path along.
TweenHandle Move(Transform& transform, const Vector3& target, float duration);
// Position local to the parent.
TweenHandle MoveLocal(Transform& transform, const Vector3& target, float duration);
// Local scale, on all three axes, or uniformly to (s, s, s).
TweenHandle Scale(Transform& transform, const Vector3& target, float duration);
TweenHandle Scale(Transform& transform, float target, float duration);
// One axis of the local scale; the other two are left as they are each frame.
TweenHandle ScaleX(Transform& transform, float target, float duration);
TweenHandle ScaleY(Transform& transform, float target, float duration);
TweenHandle ScaleZ(Transform& transform, float target, float duration);

} // namespace Tweens
} // namespace Kiln
