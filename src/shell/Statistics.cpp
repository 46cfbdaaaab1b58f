/*
 * Reads and writes level progress through the current context's settings store, keeping no copy,
 * so a getter reflects whatever the store holds at that moment. The setters share one helper that
 * stores and then saves.
 */
#include "shell/Statistics.h"

#include "core/Context.h"
#include "storage/StoredIntRange.h"

#include <limits>

namespace Harrowmint {

namespace {
void Store(std::string_view key, int value)
{
    Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
    settings.SetInt(key, value);
    settings.Save();
}
} // namespace

int Statistics::CurrentLevelIndex()
{
    // With the upper bound at int's maximum, only a negative index is out of range.
    return Kiln::GetIntInRange(
        Kiln::Context::Current().Settings(), CurrentLevelNumberKey, 0, { 0, std::numeric_limits<int>::max() });
}

void Statistics::SetCurrentLevelIndex(int value)
{
    Store(CurrentLevelNumberKey, value);
}

int Statistics::PlayerLevel()
{
    return Kiln::GetIntInRange(
        Kiln::Context::Current().Settings(), PlayerLevelKey, 1, { 1, std::numeric_limits<int>::max() });
}

void Statistics::SetPlayerLevel(int value)
{
    Store(PlayerLevelKey, value);
}

bool Statistics::AllLevelsCompleted()
{
    // A missing key takes the default 0, so it reads as false, as does a stored 2.
    return Kiln::Context::Current().Settings().GetInt(AllLevelsCompletedKey, 0) == 1;
}

void Statistics::SetAllLevelsCompleted(bool value)
{
    Store(AllLevelsCompletedKey, value ? 1 : 0);
}

} // namespace Harrowmint
