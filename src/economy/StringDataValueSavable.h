#pragma once
// A string kept in stored settings; reads as an empty string when nothing is stored.
#include "economy/DataValueSavable.h"

#include <string>
#include <utility>

namespace Orv::Wardhopper {

class StringDataValueSavable final : public DataValueSavable<std::string> {
public:
    explicit StringDataValueSavable(std::string saveKey)
        : DataValueSavable(std::move(saveKey))
    {
    }
};

} // namespace Orv::Wardhopper
