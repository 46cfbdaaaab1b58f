#pragma once
// A single value kept in stored settings under "DataValue " + SaveKey, read lazily on first use
// and written back only when Save() is called. T picks the stored kind: int, float or std::string,
// which read as 0, 0.0 and "" when nothing is stored. The named holders (IntDataValueSavable and
// its kin) only fix T.
#include "core/Context.h"
#include "event/Event.h"
#include "storage/SettingsBatch.h"
#include "storage/SettingsStore.h"

#include <string>
#include <type_traits>
#include <utility>

namespace Orv::Wardhopper {

template <class T> class DataValueSavable {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
        "stored settings keep integers, floats and strings only");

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

    // Writes the cached value. A holder that was never read loads first, so saving it puts back
    // what was stored rather than wiping it with the empty default.
    virtual void Save()
    {
        if (!_isLoaded)
            Load();
        Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
        if constexpr (std::is_same_v<T, int>)
            settings.SetInt(_storeKey, _value);
        else if constexpr (std::is_same_v<T, float>)
            settings.SetFloat(_storeKey, _value);
        else
            settings.SetString(_storeKey, _value);
    }

    // Adds the write Save would make to `batch`, for a caller that stores it together with other
    // keys in one transaction. Loads first, as Save does.
    void SaveInto(Kiln::SettingsBatch& batch)
    {
        if (!_isLoaded)
            Load();
        if constexpr (std::is_same_v<T, int>)
            batch.SetInt(_storeKey, _value);
        else if constexpr (std::is_same_v<T, float>)
            batch.SetFloat(_storeKey, _value);
        else
            batch.SetString(_storeKey, _value);
    }

protected:
    // Reads nothing; the first read of Value does.
    explicit DataValueSavable(std::string saveKey)
        : _saveKey(std::move(saveKey))
        , _storeKey("DataValue " + _saveKey)
    {
    }

    // Fills _value from stored settings and marks the holder loaded.
    virtual void Load()
    {
        _isLoaded = true;
        const Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
        if constexpr (std::is_same_v<T, int>)
            _value = settings.GetInt(_storeKey, 0);
        else if constexpr (std::is_same_v<T, float>)
            _value = settings.GetFloat(_storeKey, 0.0f);
        else
            _value = settings.GetString(_storeKey, {});
    }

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
