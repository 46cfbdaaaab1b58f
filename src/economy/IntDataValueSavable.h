#pragma once
// A 32-bit integer kept in stored settings; reads as 0 when nothing is stored.
#include "economy/DataValueSavable.h"

#include <string>
#include <utility>

namespace Orv::Wardhopper {

class IntDataValueSavable final : public DataValueSavable<int> {
public:
    explicit IntDataValueSavable(std::string saveKey)
        : DataValueSavable(std::move(saveKey))
    {
    }
};

} // namespace Orv::Wardhopper
