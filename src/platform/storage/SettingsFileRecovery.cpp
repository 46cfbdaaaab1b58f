#include "storage/SettingsFileRecovery.h"

#include "log/Log.h"
#include "storage/SettingsStoreError.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Kiln {

namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Local time to the second: enough to tell two recoveries apart for a person reading the folder;
// a clash within one second gets a counter.
std::string Stamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

std::string SettingsFileRecovery::Sniff(const std::string& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return {};
    if (status.type() != fs::file_type::regular)
        return "it is not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    static constexpr char Magic[16] = "SQLite format 3";
    char head[sizeof Magic] = {};
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    if (got == 0)
        return {};
    if (got < static_cast<std::streamsize>(sizeof head) || std::memcmp(head, Magic, sizeof Magic) != 0)
        return "it is not an SQLite database";
    return {};
}

std::string SettingsFileRecovery::MoveAside(const std::string& path, const std::string& reason)
{
    const std::string base = path + ".broken-" + Stamp();
    std::string aside = base;
    for (int n = 2; Exists(aside) || Exists(aside + "-journal") || Exists(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec)
        throw SettingsStoreError("Cannot open the settings store " + path + ": it is not a settings store (" + reason
            + ") and could not be moved aside to " + aside + ": " + ec.message());
    // A journal left next to the broken file belongs to it: a fresh file must not replay it, and
    // the moved file may need it to be read again.
    for (const char* suffix : { "-journal", "-wal", "-shm" }) {
        const std::string companion = path + suffix;
        if (!Exists(companion))
            continue;
        fs::rename(companion, aside + suffix, ec);
        if (ec)
            throw SettingsStoreError("Cannot open the settings store " + path + ": moved it aside to " + aside
                + " but could not move " + companion + " after it: " + ec.message());
    }
    Log::Warning("Settings file " + path + " is not a settings store (" + reason + "); moved it to " + aside
        + " and started a fresh one");
    return aside;
}

} // namespace Kiln
