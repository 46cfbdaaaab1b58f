#pragma once
// A 32-bit float kept in stored settings; reads as 0.0 when nothing is stored.
#include "economy/DataValueSavable.h"

#include <string>
#include <utility>

namespace Orv::Wardhopper {

class FloatDataValueSavable final : public DataValueSavable<float> {
public:
    explicit FloatDataValueSavable(std::string saveKey)
        : DataValueSavable(std::move(saveKey))
    {
    }
};

} // namespace Orv::Wardhopper
