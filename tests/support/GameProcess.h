#pragma once
// The built game run as a player would start it, from a test: what it prints and how it ends;
// and the files and folders such a run leaves for the test to read.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace Orv::Wardhopper::Testing {

struct GameResult {
    int status = -1;
    std::string output;
};

// What the built game runs under, from WH_GAME_LAUNCHER: empty for a native build; the emulator
// of a cross build (qemu-aarch64 for ARM64, which tests/CMakeLists.txt sets for its tests).
inline std::string GameLauncher()
{
    const char* launcher = std::getenv("WH_GAME_LAUNCHER");
    return launcher ? launcher : "";
}

// Runs the built game with `arguments` through the shell and gathers what it prints (standard
// error too). `prefix` goes in front of the game: environment settings, a launcher; the
// WH_GAME_LAUNCHER emulator, where there is one, goes between the two.
inline GameResult RunGame(const std::string& arguments, const std::string& prefix = "")
{
    const std::filesystem::path game
        = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "wardhopper";
    const std::string command = prefix + " " + GameLauncher() + " '" + game.string() + "' " + arguments + " 2>&1";
    GameResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer {};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A report without its one line of wall-clock time: what two runs of the same session share.
inline std::string WithoutWallTime(const std::string& report)
{
    std::istringstream in(report);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.find("\"wallSeconds\"") == std::string::npos)
            kept += line + "\n";
    return kept;
}

// A fresh folder under the test temp directory, removed with the object.
struct TempFolder {
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

} // namespace Orv::Wardhopper::Testing
