/*
 * Hands the key to the shared holder, then follows the base load and save with an integer read or
 * write of the same store key.
 */
#include "economy/IntDataValueSavable.h"

#include "core/Context.h"

namespace Orv::Wardhopper {

IntDataValueSavable::IntDataValueSavable(std::string saveKey)
    : DataValueSavable(std::move(saveKey))
{
}

void IntDataValueSavable::Load()
{
    DataValueSavable::Load();
    _value = Kiln::Context::Current().Settings().GetInt(StoreKey(), 0);
}

void IntDataValueSavable::Save()
{
    DataValueSavable::Save();
    Kiln::Context::Current().Settings().SetInt(StoreKey(), _value);
}

} // namespace Orv::Wardhopper
