#pragma once
// SettingsBatch: several writes that belong together (a price paid and what it bought), handed
// to ISettingsStore::Apply as one. Later writes of a key in the same batch replace earlier ones.
// Building a batch allocates; it is made when something is bought, not every frame.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kiln {

class SettingsBatch {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    SettingsBatch& SetInt(std::string_view key, int value) { return Put(key, value); }
    SettingsBatch& SetFloat(std::string_view key, float value) { return Put(key, value); }
    SettingsBatch& SetString(std::string_view key, std::string_view value) { return Put(key, std::string(value)); }

    // In the order the keys were first written.
    const std::vector<Entry>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }

private:
    SettingsBatch& Put(std::string_view key, Value value)
    {
        for (Entry& entry : _entries)
            if (entry.key == key) {
                entry.value = std::move(value);
                return *this;
            }
        _entries.push_back({ std::string(key), std::move(value) });
        return *this;
    }

    std::vector<Entry> _entries;
};

} // namespace Kiln
