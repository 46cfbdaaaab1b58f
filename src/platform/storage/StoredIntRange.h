#pragma once
// Stored integers held to the range their owner can play with. A store is outside input: a damaged
// file, a hand-edited one, or a recording whose settings were edited all reach the game through
// it. A value outside its range is read as the nearest end of the range, with one warning naming
// the key, and that value is stored in its place, so the store and the game agree again and the
// next start reads it without a word.
#include "storage/SettingsStore.h"

#include <string_view>

namespace Kiln {

// Whole numbers from `least` to `most`, both included.
struct StoredIntRange {
    int least;
    int most;
};

// `value`, just read under `key`, brought into `range` (see above).
int IntoRange(ISettingsStore& settings, std::string_view key, int value, StoredIntRange range);

// The integer under `key` (`defaultValue` when absent or stored as another kind; it should lie in
// `range`), brought into `range`.
int GetIntInRange(ISettingsStore& settings, std::string_view key, int defaultValue, StoredIntRange range);

} // namespace Kiln
