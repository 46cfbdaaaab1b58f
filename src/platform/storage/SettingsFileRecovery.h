#pragma once
// Recovering a settings file that is not our store: telling it apart before SQLite touches it, and
// moving it (with the journals lying next to it) out of the way under a timestamped name, so play
// can start from a fresh store and nothing is ever deleted.
#include <string>

namespace Kiln {

class SettingsFileRecovery {
public:
    // Looks at the file before SQLite does: SQLite would treat a journal lying next to a file that
    // is not a database at all as its own and roll it back or throw it away. Returns why the file
    // is not ours, or empty when SQLite should look (absent, empty, unreadable here, or an SQLite
    // file).
    static std::string Sniff(const std::string& path);

    // Renames `path` to "<path>.broken-YYYYMMDD-HHMMSS" (with "-2", "-3"... when taken), its
    // "-journal", "-wal" and "-shm" companions after it, logs a warning naming both paths and
    // `reason`, and returns the new path. Throws SettingsStoreError when the file cannot be moved.
    static std::string MoveAside(const std::string& path, const std::string& reason);
};

} // namespace Kiln
