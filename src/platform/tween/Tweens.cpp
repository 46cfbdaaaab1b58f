/*
 * Builds tweens that animate a transform's position or scale by handing a getter, a setter, a
 * target and a duration to the scene's tween runner. Each maker finds the runner through RunnerOf
 * and binds the tween to the transform's object. The callbacks run after the maker has returned
 * and hold a plain pointer, which does not keep the transform alive.
 */
#include "tween/Tweens.h"

#include "core/Engine.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/Transform.h"

namespace Kiln::Tweens {

namespace {

// The transform must already belong to an object in a scene, since every link of this chain is
// followed without a check.
TweenRunner& RunnerOf(Transform& transform)
{
    return transform.Object().OwnerScene().Engine().Tweens();
}

// Axis 0, 1, 2 = x, y, z of the local scale.
TweenHandle ScaleAxis(Transform& transform, int axis, float target, float duration)
{
    Transform* t = &transform;
    return RunnerOf(transform)
        .To([t, axis] { return t->LocalScale()[axis]; },
            [t, axis](float v) {
                // The whole scale is read again at each write, so tweens on different axes of one
                // transform can run together. With a scale of (1, 2, 3), axis 1 and v = 5, the
                // result is (1, 5, 3).
                Vector3 s = t->LocalScale();
                s[axis] = v;
                t->SetLocalScale(s);
            },
            target, duration)
        .BindTo(transform.Object());
}

} // namespace

TweenHandle Move(Transform& transform, const Vector3& target, float duration)
{
    Transform* t = &transform;
    return RunnerOf(transform)
        .To([t] { return t->Position(); }, [t](const Vector3& p) { t->SetPosition(p); }, target, duration)
        .BindTo(transform.Object());
}

TweenHandle MoveLocal(Transform& transform, const Vector3& target, float duration)
{
    Transform* t = &transform;
    return RunnerOf(transform)
        .To([t] { return t->LocalPosition(); }, [t](const Vector3& p) { t->SetLocalPosition(p); }, target, duration)
        .BindTo(transform.Object());
}

TweenHandle Scale(Transform& transform, const Vector3& target, float duration)
{
    Transform* t = &transform;
    return RunnerOf(transform)
        .To([t] { return t->LocalScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); }, target, duration)
        .BindTo(transform.Object());
}

TweenHandle Scale(Transform& transform, float target, float duration)
{
    return Scale(transform, Vector3 { target, target, target }, duration);
}

TweenHandle ScaleX(Transform& transform, float target, float duration)
{
    return ScaleAxis(transform, 0, target, duration);
}
TweenHandle ScaleY(Transform& transform, float target, float duration)
{
    return ScaleAxis(transform, 1, target, duration);
}
TweenHandle ScaleZ(Transform& transform, float target, float duration)
{
    return ScaleAxis(transform, 2, target, duration);
}

} // namespace Kiln::Tweens
