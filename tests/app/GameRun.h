#pragma once
// The real game (boot scene, then the shipped city) in the shared fixture's engine, run frame by
// frame through the app's frame hooks; and the game's executable run as a player would start it.
#include "FrameHook.h"

#include "city/CityAssets.h"
#include "city/GameScenes.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace Orv::Wardhopper::App::Testing {

class GameRun : public Kiln::Testing::EngineFixture {
protected:
    GameRun()
    {
        // Returning players: the tap goes straight to the city.
        settings.SetInt("IsTutorialComplete", 1);
        Wardhopper::Testing::UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
    }

    // One frame with the hooks around it; false once a hook ends the run.
    bool Frame(float dt = FrameTime) { return RunHookedFrame(engine, dt, hooks) < 0; }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames until `done` holds, at most `frames`.
    bool FramesUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            Frame();
        return done();
    }

    const CityParts* City() const
    {
        const CityAssets* assets = engine.Scenes().FindObjectOfType<CityAssets>();
        return assets && assets->City().root ? &assets->City() : nullptr;
    }

    // Frames until "TAP TO PLAY" takes taps; true when it does.
    bool WaitForTapToPlay()
    {
        return FramesUntil(
            [&] {
                const auto* game = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
                return game && game->TapToPlayButton()->Object().ActiveInHierarchy() && game->IsShown()
                    && game->WindowCanvasGroup()->Interactable();
            },
            600);
    }

    std::vector<FrameHook*> hooks;
};

struct GameResult {
    int status = -1;
    std::string output;
};

// Runs the built game with `arguments` and gathers what it prints. `launcher` goes in front of
// the game (a virtual display for a windowed run).
inline GameResult RunGame(const std::string& arguments, const std::string& launcher = "")
{
    const std::filesystem::path game
        = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "wardhopper";
    const std::string command = launcher + " '" + game.string() + "' " + arguments + " 2>&1";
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

} // namespace Orv::Wardhopper::App::Testing
