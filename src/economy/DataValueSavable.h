#pragma once
// A single value kept in stored settings under "DataValue " + SaveKey, read lazily on first use
// and written back only when Save() is called. Subclasses choose the stored kind (int, float,
// string) and its default.
#include "event/Event.h"

#include <string>
#include <utility>

namespace Orv::Wardhopper {

template <class T> class DataValueSavable {
public:
    virtual ~DataValueSavable() = default;
    DataValueSavable(const DataValueSavable&) = delete;
    DataValueSavable& operator=(const DataValueSavable&) = delete;

    // Raised on every write of Value, with the new value, in subscription order.
    Kiln::Event<T> OnChangeValue;

    // The cached value; the first read loads it from stored settings.
    T Value()
    {
        if (!_isLoaded)
            Load();
        return _value;
    }

    // Caches the value and raises OnChangeValue; stores nothing until Save(). A write counts as
    // loaded, so a later first read does not overwrite it with the older stored value.
    void SetValue(T value)
    {
        _value = std::move(value);
        _isLoaded = true;
        OnChangeValue.Raise(_value);
    }

    // Writes the cached value (subclasses). A holder that was never read loads first, so saving
    // it puts back what was stored rather than wiping it with the empty default.
    virtual void Save()
    {
        if (!_isLoaded)
            Load();
    }

protected:
    // Reads nothing; the first read of Value does.
    explicit DataValueSavable(std::string saveKey)
        : _saveKey(std::move(saveKey))
        , _storeKey("DataValue " + _saveKey)
    {
    }

    // Fills _value from stored settings (subclasses) and marks the holder loaded (here).
    virtual void Load() { _isLoaded = true; }

    const std::string& SaveKey() const { return _saveKey; }
    // The stored-settings key: "DataValue " followed by SaveKey.
    const std::string& StoreKey() const { return _storeKey; }

    T _value {};

private:
    bool _isLoaded = false;
    const std::string _saveKey;
    const std::string _storeKey;
};

} // namespace Orv::Wardhopper
