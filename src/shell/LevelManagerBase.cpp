#include "shell/LevelManagerBase.h"

#include "shell/Statistics.h"

namespace Harrowmint {

void LevelManagerBase::IncreaseLevelNumber()
{
    Statistics::SetPlayerLevel(Statistics::PlayerLevel() + 1);

    const int count = LevelCount();
    int next = Statistics::CurrentLevelIndex() + 1;
    if (count > 0 && next >= count && !Statistics::AllLevelsCompleted())
        Statistics::SetAllLevelsCompleted(true);

    // Past the end without the randomizer the index keeps counting and the loaders fall back to
    // the last level, so the stored number still says how far the player got.
    if (Statistics::AllLevelsCompleted() && _levelRandomizerAfterAllLevelsCompleted && count > 0) {
        next = _levelRandomizer.Next(count);
        if (count > 1 && next == _currentLevelIndex)
            next = _levelRandomizer.Next(count);
    }
    Statistics::SetCurrentLevelIndex(next);
}

} // namespace Harrowmint
