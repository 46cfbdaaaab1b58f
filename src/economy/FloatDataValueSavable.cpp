/*
 * Hands the key to the shared holder, then follows the base load and save with a float read or
 * write of the same store key.
 */
#include "economy/FloatDataValueSavable.h"

#include "core/Context.h"

namespace Orv::Wardhopper {

FloatDataValueSavable::FloatDataValueSavable(std::string saveKey)
    : DataValueSavable(std::move(saveKey))
{
}

void FloatDataValueSavable::Load()
{
    DataValueSavable::Load();
    _value = Kiln::Context::Current().Settings().GetFloat(StoreKey(), 0.0f);
}

void FloatDataValueSavable::Save()
{
    DataValueSavable::Save();
    Kiln::Context::Current().Settings().SetFloat(StoreKey(), _value);
}

} // namespace Orv::Wardhopper
