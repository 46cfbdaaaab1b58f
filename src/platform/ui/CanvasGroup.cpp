/*
 * Folds the running canvas groups on an object and all its ancestors into one state, starting from
 * fully visible and enabled.
 */
#include "ui/CanvasGroup.h"

#include "scene/GameObject.h"

namespace Kiln {

CanvasGroup::State CanvasGroup::Combined(const GameObject& object)
{
    State state;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            const auto* group = dynamic_cast<const CanvasGroup*>(&o->ComponentAt(i));
            if (!group || !group->IsRunning())
                continue;
            // Two nested groups at 0.5 give 0.25; the order of the walk does not matter.
            state.alpha *= group->_alpha;
            state.interactable = state.interactable && group->_interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->_blocksRaycasts;
        }
    }
    return state;
}

} // namespace Kiln
