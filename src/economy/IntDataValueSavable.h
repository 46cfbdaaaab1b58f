#pragma once
// A 32-bit integer kept in stored settings; reads as 0 when nothing is stored.
#include "economy/DataValueSavable.h"

namespace Orv::Wardhopper {

class IntDataValueSavable : public DataValueSavable<int> {
public:
    explicit IntDataValueSavable(std::string saveKey);

    void Save() override;

protected:
    void Load() override;
};

} // namespace Orv::Wardhopper
