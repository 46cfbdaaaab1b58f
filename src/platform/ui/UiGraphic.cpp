/*
 * Looks the rectangle up afresh on each call, caching no pointer.
 */
#include "ui/UiGraphic.h"

#include "scene/GameObject.h"

namespace Kiln {

UiRect* UiGraphic::Rect() const
{
    return Object().GetComponent<UiRect>();
}

} // namespace Kiln
