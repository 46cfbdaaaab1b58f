/*
 * Builds the alpha fade from a getter and a setter on the group and returns the handle, so the
 * caller can still change the curve.
 */
#include "shell/CanvasGroupFade.h"

#include "core/Engine.h"
#include "scene/GameObject.h"
#include "tween/Tweens.h"
#include "ui/CanvasGroup.h"

namespace Harrowmint {

Kiln::TweenHandle FadeCanvasGroup(Kiln::CanvasGroup& group, float alpha, float duration)
{
    Kiln::CanvasGroup* g = &group;
    return Kiln::Tweens::To(
               group.Engine().Tweens(), [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration)
        .BindTo(group.Object());
}

} // namespace Harrowmint
