/*
 * Reads an integer through the settings interface and clamps it, writing back to the store only
 * when clamping changed it.
 */
#include "storage/StoredIntRange.h"

#include "log/Log.h"

#include <algorithm>
#include <string>

namespace Kiln {

int IntoRange(ISettingsStore& settings, std::string_view key, int value, StoredIntRange range)
{
    // An empty range (broken tuning) has only its lower end to offer.
    const int most = std::max(range.least, range.most);
    if (value >= range.least && value <= most)
        return value;
    // std::clamp needs its bounds in order, which `most` ensures: for 5 to 2 it is 5, so 9 becomes
    // 5.
    const int fixed = std::clamp(value, range.least, most);
    Log::Warning("Settings: '" + std::string(key) + "' holds " + std::to_string(value) + ", outside "
        + std::to_string(range.least) + " to " + std::to_string(most) + "; read and stored as "
        + std::to_string(fixed));
    settings.SetInt(key, fixed);
    return fixed;
}

int GetIntInRange(ISettingsStore& settings, std::string_view key, int defaultValue, StoredIntRange range)
{
    // A default outside `range` would be warned about and stored too, even for an absent key.
    return IntoRange(settings, key, settings.GetInt(key, defaultValue), range);
}

} // namespace Kiln
