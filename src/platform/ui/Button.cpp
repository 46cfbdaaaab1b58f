/*
 * Works out whether a button can respond or is held, combining its own state with enclosing groups
 * and the UI system.
 */
#include "ui/Button.h"

#include "core/Engine.h"
#include "ui/CanvasGroup.h"
#include "ui/UiSystem.h"

namespace Kiln {

bool Button::IsInteractable() const
{
    return _interactable && IsRunning() && CanvasGroup::Combined(Object()).interactable;
}

bool Button::IsPressed() const
{
    return IsRunning() && Engine().Ui().IsPressed(*this);
}

void Button::OnDisable()
{
    Engine().Ui().Forget(*this);
}

} // namespace Kiln
