/*
 * Every call looks its record up afresh by index and generation in the runner's pool and acts only
 * if that finds a playing tween, so no record pointer outlives a call. Most setters write straight
 * into the record; Kill goes through the runner, which keeps the playing counts and runs the
 * completion callback.
 */
#include "tween/TweenHandle.h"

#include "tween/TweenRecord.h"
#include "tween/TweenRunner.h"

namespace Kiln {

bool TweenHandle::IsPlaying() const
{
    return _runner && _runner->PlayingTween(_index, _generation);
}

void TweenHandle::Kill(bool complete) const
{
    if (!IsPlaying())
        return;
    const Detail::TweenItemRef item { _index, _generation, false };
    if (complete)
        _runner->CompleteItem(item);
    else
        _runner->KillItem(item);
}

TweenHandle TweenHandle::SetEase(Ease ease) const
{
    if (Detail::TweenRecord* t = _runner ? _runner->PlayingTween(_index, _generation) : nullptr)
        t->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const
{
    Detail::TweenRecord* t = _runner ? _runner->PlayingTween(_index, _generation) : nullptr;
    // Once the start value has been read, progress is measured from the old delay, so changing it
    // would make the tween jump.
    if (t && !t->began)
        t->delay = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    return *this;
}

TweenHandle TweenHandle::OnComplete(Callback<void()> callback) const
{
    if (Detail::TweenRecord* t = _runner ? _runner->PlayingTween(_index, _generation) : nullptr)
        t->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::BindTo(GameObject& object) const
{
    if (Detail::TweenRecord* t = _runner ? _runner->PlayingTween(_index, _generation) : nullptr)
        t->boundTo = &object;
    return *this;
}

float TweenHandle::Duration() const
{
    const Detail::TweenRecord* t = _runner ? _runner->PlayingTween(_index, _generation) : nullptr;
    return t ? static_cast<float>(t->delay + t->duration) : 0.0f;
}

} // namespace Kiln
