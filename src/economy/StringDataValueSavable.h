#pragma once
// A string kept in stored settings; reads as an empty string when nothing is stored.
#include "economy/DataValueSavable.h"
#include <string>

namespace Orv::Wardhopper {

class StringDataValueSavable : public DataValueSavable<std::string> {
public:
    explicit StringDataValueSavable(std::string saveKey);

    void Save() override;

protected:
    void Load() override;
};

} // namespace Orv::Wardhopper
