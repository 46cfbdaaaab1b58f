/*
 * Each maker hands Tweens::To a getter and a setter for one value of the element, with the target
 * and duration, in the tween list of the element's own engine. The handle is then bound to the
 * element's object, and nothing is kept here between calls.
 */
#include "ui/UiTweens.h"

#include "core/Engine.h"
#include "scene/GameObject.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/UiGraphic.h"

namespace Kiln::Tweens {

TweenHandle Fade(UiGraphic& graphic, float alpha, float duration)
{
    // The lambdas run long after this call and hold a raw pointer that keeps nothing alive; BindTo
    // is what stops them once the object's scene goes.
    UiGraphic* g = &graphic;
    return To(
        graphic.Engine().Tweens(), [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration)
        .BindTo(graphic.Object());
}

TweenHandle ColorTo(UiGraphic& graphic, const Color& target, float duration)
{
    UiGraphic* g = &graphic;
    // The setter writes the whole colour, alpha included, so a Fade running on the same graphic
    // competes with it for the alpha.
    return To(
        graphic.Engine().Tweens(), [g] { return g->Color(); }, [g](const Color& c) { g->SetColor(c); }, target,
        duration)
        .BindTo(graphic.Object());
}

TweenHandle Fill(Image& image, float amount, float duration)
{
    Image* i = &image;
    // The target is passed on unclamped: with 1.5 the image holds at 1 before the duration is
    // over.
    return To(
        image.Engine().Tweens(), [i] { return i->FillAmount(); }, [i](float f) { i->SetFillAmount(f); }, amount,
        duration)
        .BindTo(image.Object());
}

TweenHandle Fade(CanvasGroup& group, float alpha, float duration)
{
    CanvasGroup* g = &group;
    return To(
        group.Engine().Tweens(), [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration)
        .BindTo(group.Object());
}

} // namespace Kiln::Tweens
