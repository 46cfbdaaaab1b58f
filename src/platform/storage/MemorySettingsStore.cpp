/*
 * Settings live in a map from key to variant, so the kind last written is part of the value.
 * Writes replace value and kind together, and reads never convert between kinds.
 */
#include "storage/SettingsStore.h"

namespace Kiln {

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    // The map's std::less<> lets find take the view without building a std::string.
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<int>(it->second))
        return defaultValue;
    return std::get<int>(it->second);
}

float MemorySettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = _values.find(key);
    // After SetInt("volume", 3), GetFloat("volume", 0.5f) gives 0.5, not 3.0.
    if (it == _values.end() || !std::holds_alternative<float>(it->second))
        return defaultValue;
    return std::get<float>(it->second);
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<std::string>(it->second))
        return std::string(defaultValue);
    return std::get<std::string>(it->second);
}

void MemorySettingsStore::SetInt(std::string_view key, int value)
{
    _values.insert_or_assign(std::string(key), value);
}
void MemorySettingsStore::SetFloat(std::string_view key, float value)
{
    _values.insert_or_assign(std::string(key), value);
}
void MemorySettingsStore::SetString(std::string_view key, std::string_view value)
{
    _values.insert_or_assign(std::string(key), std::string(value));
}
bool MemorySettingsStore::HasKey(std::string_view key) const
{
    // True for a value of whatever kind, so a typed read may still give its default.
    return _values.find(key) != _values.end();
}
void MemorySettingsStore::DeleteKey(std::string_view key)
{
    auto it = _values.find(key);
    if (it != _values.end())
        _values.erase(it);
}

void MemorySettingsStore::Apply(const SettingsBatch& batch)
{
    // The batch holds a key at most once, so the order of this loop cannot change the result.
    for (const SettingsBatch::Entry& entry : batch.Entries())
        std::visit([&](const auto& value) { _values.insert_or_assign(entry.key, Value(value)); }, entry.value);
}

} // namespace Kiln
