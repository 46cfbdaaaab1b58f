#pragma once
// A float kept in stored settings; reads as 0.0 when nothing is stored.
#include "economy/DataValueSavable.h"

namespace Orv::Wardhopper {

class FloatDataValueSavable : public DataValueSavable<float> {
public:
    explicit FloatDataValueSavable(std::string saveKey);

    void Save() override;

protected:
    void Load() override;
};

} // namespace Orv::Wardhopper
