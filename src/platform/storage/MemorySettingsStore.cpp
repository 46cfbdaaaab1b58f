/*
 * Keeps settings in an ordered map in memory, each value a variant of int, float or string. The
 * setters and Apply all go through the Put overloads, so the last write of a key decides both its
 * value and its kind. Reads never convert between kinds.
 */
#include "storage/SettingsStore.h"

#include <type_traits>

namespace Kiln {

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    // The map's std::less<> compares a string_view with the stored keys directly, so a lookup
    // builds no std::string.
    auto it = _values.find(key);
    // After SetFloat("volume", 1.0f), GetInt("volume", 7) gives 7, though HasKey("volume") is
    // true.
    if (it == _values.end() || !std::holds_alternative<int>(it->second))
        return defaultValue;
    return std::get<int>(it->second);
}

float MemorySettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<float>(it->second))
        return defaultValue;
    return std::get<float>(it->second);
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<std::string>(it->second))
        return std::string(defaultValue);
    // Returned as a copy, so later writes to the key leave the caller's text alone.
    return std::get<std::string>(it->second);
}

// A key already stored is written in place: only a new key costs a node and its text.
void MemorySettingsStore::Put(std::string_view key, int value)
{
    if (auto it = _values.find(key); it != _values.end())
        it->second = value;
    else
        _values.emplace(std::string(key), value);
}
void MemorySettingsStore::Put(std::string_view key, float value)
{
    if (auto it = _values.find(key); it != _values.end())
        it->second = value;
    else
        _values.emplace(std::string(key), value);
}
void MemorySettingsStore::Put(std::string_view key, std::string_view value)
{
    auto it = _values.find(key);
    // Text over text reuses the stored string's buffer; text over an int or float switches the
    // variant's kind.
    if (it == _values.end())
        _values.emplace(std::string(key), std::string(value));
    else if (std::string* text = std::get_if<std::string>(&it->second))
        text->assign(value);
    else
        it->second = std::string(value);
}

void MemorySettingsStore::SetInt(std::string_view key, int value)
{
    Put(key, value);
}
void MemorySettingsStore::SetFloat(std::string_view key, float value)
{
    Put(key, value);
}
void MemorySettingsStore::SetString(std::string_view key, std::string_view value)
{
    Put(key, value);
}
bool MemorySettingsStore::HasKey(std::string_view key) const
{
    return _values.find(key) != _values.end();
}
void MemorySettingsStore::DeleteKey(std::string_view key)
{
    // Erasing by iterator keeps the lookup on the view; an absent key changes nothing.
    auto it = _values.find(key);
    if (it != _values.end())
        _values.erase(it);
}

void MemorySettingsStore::Apply(const SettingsBatch& batch)
{
    for (const SettingsBatch::Entry& entry : batch.Entries())
        std::visit(
            [&](const auto& value) {
                // Text goes in as a view, which Put copies, so the batch may be cleared
                // afterwards.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
                    Put(entry.key, std::string_view(value));
                else
                    Put(entry.key, value);
            },
            entry.value);
}

std::vector<StoredSetting> MemorySettingsStore::Entries() const
{
    std::vector<StoredSetting> entries;
    entries.reserve(_values.size());
    // Walking the map gives the keys in the byte order the interface promises.
    for (const auto& [key, value] : _values)
        entries.push_back({ key, value });
    return entries;
}

} // namespace Kiln
