#pragma once
// A settings store that dies on demand, for kill-safety tests. Writes reach `disk` until the
// store has taken `writesBeforeKill` write calls (each Set, Delete or Apply counts once); from
// then on the process is taken for killed and nothing more reaches the disk. Reads come from the
// disk, so a test reads exactly what a restarted game would find.
#include "storage/SettingsStore.h"

#include <climits>

namespace Orv::Wardhopper::Testing {

class KillableSettingsStore final : public Kiln::ISettingsStore {
public:
    KillableSettingsStore(Kiln::ISettingsStore& disk, int writesBeforeKill)
        : _disk(disk)
        , _writesLeft(writesBeforeKill)
    {
    }

    int GetInt(std::string_view key, int defaultValue = 0) const override { return _disk.GetInt(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override
    {
        return _disk.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override
    {
        return _disk.GetString(key, defaultValue);
    }
    bool HasKey(std::string_view key) const override { return _disk.HasKey(key); }
    std::vector<Kiln::StoredSetting> Entries() const override { return _disk.Entries(); }
    void SetInt(std::string_view key, int value) override
    {
        if (Alive())
            _disk.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override
    {
        if (Alive())
            _disk.SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override
    {
        if (Alive())
            _disk.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override
    {
        if (Alive())
            _disk.DeleteKey(key);
    }
    void Apply(const Kiln::SettingsBatch& batch) override
    {
        if (Alive())
            _disk.Apply(batch);
    }

    int WriteCalls() const { return _calls; }
    bool Killed() const { return _writesLeft <= 0; }

private:
    bool Alive()
    {
        ++_calls;
        if (_writesLeft <= 0)
            return false;
        --_writesLeft;
        return true;
    }

    Kiln::ISettingsStore& _disk;
    int _writesLeft = INT_MAX;
    int _calls = 0;
};

} // namespace Orv::Wardhopper::Testing
