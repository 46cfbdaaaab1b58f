#pragma once
// SettingsFileLock: one running game per stored-settings file. The store reads the file once
// when it opens and plays from that copy, writing its changes over the file, so a second game on
// the same file would overwrite the first one's money, levels and purchases with its own:
// progress lost both ways. Taken before the store opens (so the copy is the file as this game
// alone will change it) and let go after it closes (its last commit included).
//
// An advisory lock (flock) on the settings file itself, through a descriptor of its own, held for
// as long as this object lives. What is locked is the file, not its name: a symbolic link or a
// hard link to it, or a path spelt another way, finds the lock taken. The kernel lets go of it
// when the process ends however it ends, so a game that was killed leaves nothing to clear up.
// flock and the POSIX locks SQLite takes on the same file are independent of each other, so
// SQLite's own locking and other readers of the file (tools/check-store.py) are not affected.
// (A POSIX lock goes when any descriptor of its file closes, so this one stays open until the
// store has closed: the lock is made before the store and outlives it.)
#include <string>

namespace Orv::Wardhopper::App {

class SettingsFileLock {
public:
    // Takes the lock on the file at `settingsPath`, making the file (empty, which the store takes
    // as a new store) and its folder when they are missing. Throws Kiln::SettingsStoreError
    // naming the file when another game holds it. Where the file can be neither made nor opened
    // there is nothing to lock against and play goes on (one warning); the store says what it
    // can and cannot do.
    explicit SettingsFileLock(const std::string& settingsPath);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

    bool Held() const { return _fd >= 0; }

    // Call once the store is open. A store that finds its file damaged moves it aside and starts
    // a new one under the same name, and this lock stays on the file moved aside: a second game
    // starting then would find the new file free. When the path names another file than the one
    // locked (device and inode), the lock moves to that file; throws Kiln::SettingsStoreError, as
    // the constructor does, when another game holds it.
    void FollowPath(const std::string& settingsPath);

private:
    int _fd = -1;
    // A descriptor of the store's file that FollowPath could not lock (another game holds it),
    // open until this object goes, after the store has closed: closing a descriptor of a file
    // drops every POSIX lock the process holds on it, SQLite's for the store included.
    int _unlockedFd = -1;
};

} // namespace Orv::Wardhopper::App
