#include "character/IsOverUIChecker.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "input/Input.h"
#include "ui/UiSystem.h"

namespace Orv::Wardhopper {

namespace {
IsOverUIChecker::Fields& CurrentFields()
{
    return Kiln::Context::Current().Get<IsOverUIChecker::Fields>();
}
} // namespace

bool IsOverUIChecker::Check(const Kiln::Engine& engine)
{
    Fields& fields = CurrentFields();
    fields._eventDataCurrentPos = engine.Input().PointerPosition();
    // RaycastAll clears the list first; its memory is kept for the next call.
    engine.Ui().RaycastAll(fields._eventDataCurrentPos, fields._result);
    return !fields._result.empty();
}

bool IsOverUIChecker::Check()
{
    const Kiln::Engine* engine = Kiln::Context::Current().RunningEngine();
    if (!engine) {
        // Nothing runs, so nothing can be under the pointer.
        CurrentFields()._result.clear();
        return false;
    }
    return Check(*engine);
}

Kiln::Vector2 IsOverUIChecker::LastPointerPosition()
{
    return CurrentFields()._eventDataCurrentPos;
}

std::span<Kiln::UiGraphic* const> IsOverUIChecker::LastResult()
{
    return CurrentFields()._result;
}

} // namespace Orv::Wardhopper
