#pragma once
// A 32-bit integer kept in stored settings; reads as 0 when nothing is stored. A holder may be
// given the range of values its owner can use (the whole int range by default): a stored value
// outside it is read as the nearest end, with a warning naming the key, and stored so.
#include "economy/DataValueSavable.h"
#include "storage/StoredIntRange.h"

#include <limits>
#include <string>
#include <utility>

namespace Orv::Wardhopper {

class IntDataValueSavable final : public DataValueSavable<int> {
public:
    explicit IntDataValueSavable(std::string saveKey,
        Kiln::StoredIntRange range = { std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        : DataValueSavable(std::move(saveKey))
        , _range(range)
    {
    }

protected:
    void Load() override
    {
        DataValueSavable::Load();
        _value = Kiln::IntoRange(Kiln::Context::Current().Settings(), StoreKey(), _value, _range);
    }

private:
    const Kiln::StoredIntRange _range;
};

} // namespace Orv::Wardhopper
