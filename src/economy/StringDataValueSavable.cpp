/*
 * Hands the key to the shared holder, then follows the base load and save with a string read or
 * write of the same store key.
 */
#include "economy/StringDataValueSavable.h"

#include "core/Context.h"

namespace Orv::Wardhopper {

StringDataValueSavable::StringDataValueSavable(std::string saveKey)
    : DataValueSavable(std::move(saveKey))
{
}

void StringDataValueSavable::Load()
{
    DataValueSavable::Load();
    _value = Kiln::Context::Current().Settings().GetString(StoreKey(), {});
}

void StringDataValueSavable::Save()
{
    DataValueSavable::Save();
    Kiln::Context::Current().Settings().SetString(StoreKey(), _value);
}

} // namespace Orv::Wardhopper
