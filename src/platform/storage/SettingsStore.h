#pragma once
// Stored settings: integers, floats and strings under text keys.
// Reads take a default, returned when the key is absent or was stored as another kind.
// Every write is durable when the call returns, or, made inside a batch, when the batch ends; a
// file-backed store that cannot write logs it and keeps the value in memory instead (see
// SqliteSettingsStore).
#include "storage/SettingsBatch.h"

#include <cstdint>
#include <map>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kiln {

// A key and what is stored under it, as ISettingsStore::Entries lists them.
struct StoredSetting {
    std::string key;
    SettingsBatch::Value value;
    bool operator==(const StoredSetting&) const = default;
};

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Writes every entry of the batch together: a crash or a kill at any moment leaves the store
    // holding all of them or none. Reads see them all once the call returns.
    virtual void Apply(const SettingsBatch& batch) = 0;
    // Every key the store holds with its value, keys in byte order: what a copy of the store needs
    // to read as this one does. A value that no read of its kind can give back is left out.
    virtual std::vector<StoredSetting> Entries() const = 0;

    // Writes between BeginBatch and EndBatch are read back at once and reach the file together,
    // in one transaction at EndBatch; Engine::Frame makes each frame one batch. Batches nest: the
    // outermost EndBatch commits. Outside a batch each write commits on its own.
    virtual void BeginBatch() { }
    virtual void EndBatch() { }
    // Writes are already durable; kept so callers that flush by habit have somewhere to call.
    virtual void Save() { }
    // Why the writes held in memory did not reach the store ("database or disk is full"), as the
    // last failed write said; empty while everything written is stored.
    virtual std::string_view WriteFailure() const { return {}; }
    // Keys whose last write is held in memory only, waiting for a write that succeeds.
    virtual std::size_t UnsavedCount() const { return 0; }
};

// Lives in memory only; what tests use.
class MemorySettingsStore final : public ISettingsStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Apply(const SettingsBatch& batch) override;
    std::vector<StoredSetting> Entries() const override;

private:
    using Value = std::variant<int, float, std::string>;
    void Put(std::string_view key, int value);
    void Put(std::string_view key, float value);
    void Put(std::string_view key, std::string_view value);
    std::map<std::string, Value, std::less<>> _values;
};

} // namespace Kiln
