#pragma once
// SettingsFileLock: one running game per stored-settings file. The store reads the file once
// when it opens and plays from that copy, writing its changes over the file, so a second game on
// the same file would overwrite the first one's money, levels and purchases with its own:
// progress lost both ways. Taken before the store opens (so the copy is the file as this game
// alone will change it) and let go after it closes (its last commit included).
//
// An advisory lock (flock) on a file beside the settings, "<settings>.lock", held for as long as
// this object lives. The kernel lets go of it when the process ends however it ends, so a game
// that was killed leaves nothing to clear up. SQLite's own locks and other readers of the
// settings file (tools/check-store.py) are not affected.
#include <string>

namespace Orv::Wardhopper::App {

class SettingsFileLock {
public:
    // Takes the lock for `settingsPath`. Throws Kiln::SettingsStoreError naming the file when
    // another process holds it. Where no lock file can be made (a read-only folder) there is
    // nothing to lock against and play goes on; the store says what it can and cannot do.
    explicit SettingsFileLock(const std::string& settingsPath);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

    bool Held() const { return _fd >= 0; }
    static std::string LockPath(const std::string& settingsPath) { return settingsPath + ".lock"; }

private:
    int _fd = -1;
};

} // namespace Orv::Wardhopper::App
