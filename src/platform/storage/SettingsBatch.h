#pragma once
// SettingsBatch: several writes that belong together (a price paid and what it bought), handed
// to ISettingsStore::Apply as one. Later writes of a key in the same batch replace earlier ones.
//
// A batch kept by its buyer and cleared for each purchase allocates only while it grows: Clear
// keeps the entries' memory, and a key written where a key of the same length or longer stood
// reuses its text. Reserve makes that memory up front, so the first purchase of play is as
// cheap as the later ones.
#include <cstddef>
#include <span>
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
    SettingsBatch& SetString(std::string_view key, std::string_view value) { return Put(key, value); }

    // In the order the keys were first written.
    std::span<const Entry> Entries() const { return { _entries.data(), _count }; }
    bool Empty() const { return _count == 0; }

    // Forgets every write, keeping the memory for the next ones.
    void Clear() { _count = 0; }
    // Room for `entries` writes with keys of up to `keyBytes` bytes.
    void Reserve(std::size_t entries, std::size_t keyBytes)
    {
        if (_entries.size() < entries)
            _entries.resize(entries);
        for (Entry& entry : _entries)
            entry.key.reserve(keyBytes);
    }

private:
    template <class V> SettingsBatch& Put(std::string_view key, const V& value)
    {
        for (std::size_t i = 0; i < _count; ++i)
            if (_entries[i].key == key) {
                Assign(_entries[i].value, value);
                return *this;
            }
        if (_count == _entries.size())
            _entries.emplace_back();
        Entry& entry = _entries[_count++];
        entry.key.assign(key);
        Assign(entry.value, value);
        return *this;
    }

    static void Assign(Value& to, int value) { to = value; }
    static void Assign(Value& to, float value) { to = value; }
    static void Assign(Value& to, std::string_view value)
    {
        if (std::string* text = std::get_if<std::string>(&to))
            text->assign(value);
        else
            to = std::string(value);
    }

    // The first `_count` are the batch; those after it keep their memory for later writes.
    std::vector<Entry> _entries;
    std::size_t _count = 0;
};

} // namespace Kiln
