#include "shell/LevelManagerBase.h"

#include "shell/Statistics.h"

#include <limits>

namespace Harrowmint {

namespace {
// The next number, staying at the largest int (only a damaged store reaches it).
int Next(int value)
{
    return value == std::numeric_limits<int>::max() ? value : value + 1;
}
} // namespace

void LevelManagerBase::IncreaseLevelNumber()
{
    Statistics::SetPlayerLevel(Next(Statistics::PlayerLevel()));

    const int count = LevelCount();
    int next = Next(Statistics::CurrentLevelIndex());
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
