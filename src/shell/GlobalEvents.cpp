/*
 * Keeps the current context's list of channels, in order of first registration.
 */
#include "shell/GlobalEvents.h"

#include <algorithm>

namespace Harrowmint {

void GlobalEventsMaitenance::RegisterNewEventSystem(GlobalEvents<>& eventSystem)
{
    std::vector<GlobalEvents<>*>& list = Current().globalEvents;
    // A channel that emptied and gains a subscriber again comes here a second time, so it is
    // searched for first.
    if (std::find(list.begin(), list.end(), &eventSystem) == list.end())
        list.push_back(&eventSystem);
}

const std::vector<GlobalEvents<>*>& GlobalEventsMaitenance::RegisteredEventSystems() { return Current().globalEvents; }

} // namespace Harrowmint
