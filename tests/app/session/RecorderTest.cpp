// A scripted session (tap to play, a drag of the joystick, frames of uneven length) recorded and
// played back: headless in this process and through the game's own --replay, both giving the
// recorded report, and the paramedic ending where it ended.
#include "session/Recorder.h"
#include "app/GameRun.h"
#include "checks/Report.h"
#include "checks/ReportKeys.h"
#include "session/ReplayFile.h"
#include "session/Replayer.h"

#include "city/CityLayoutLoader.h"
#include "core/Engine.h"
#include "input/Input.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"

#include <glm/geometric.hpp>

#include <memory>

namespace Orv::Wardhopper::App {
namespace {

using Testing::GameRun;
using Testing::TempFolder;

std::vector<std::string> ShippedDistricts()
{
    std::vector<std::string> names;
    for (const LayoutDistrict& district : LoadCityLayout(Wardhopper::Testing::ShippedCityPath()).districts)
        names.push_back(district.name);
    return names;
}

class RecorderTest : public GameRun {
protected:
    static constexpr std::uint64_t Seed = 1234; // the fixture's context

    // Records the script into `path`; returns the report at its end.
    std::string RecordScript(const std::string& path)
    {
        std::string error;
        const std::vector<std::string> districts = ShippedDistricts();
        settings.SetInt(std::string(MoneyKey), 40);
        std::unique_ptr<Recorder> recorder
            = Recorder::Open(path, engine, Seed, ReadStoredValues(settings, ProgressKeys(districts)), error);
        EXPECT_TRUE(recorder) << error;
        if (!recorder)
            return {};
        Report report(engine, Seed, districts);
        hooks = { recorder.get(), &report };

        EXPECT_TRUE(WaitForTapToPlay());
        if (const CityParts* city = City())
            paramedicFrom = city->paramedic.root->Transform().Position();
        Kiln::Input& input = engine.Input();
        input.InjectBegin(0, { 270.0f, 300.0f });
        Frame();
        input.InjectEnd(0, { 270.0f, 300.0f });
        Frame();
        // Frames of a window: not all 1/60 s.
        Frame(0.031f);
        Frame(0.0043f);
        const Kiln::Vector2 home { 270.0f, 620.0f };
        input.InjectBegin(1, home);
        for (int i = 1; i <= 90; ++i) {
            input.InjectMove(1, home + Kiln::Vector2 { -0.6f * static_cast<float>(i), 0.9f * static_cast<float>(i) });
            Frame(i % 3 == 0 ? 0.025f : FrameTime);
        }
        input.InjectEnd(1, home);
        Frames(60);
        EXPECT_TRUE(recorder->Close(error)) << error;
        const CityParts* city = City();
        if (city)
            paramedicAt = city->paramedic.root->Transform().Position();
        hooks.clear();
        return report.Json();
    }

    Kiln::Vector3 paramedicFrom { 0.0f };
    Kiln::Vector3 paramedicAt { 0.0f };
};

TEST_F(RecorderTest, AScriptedSessionReplaysToTheSameReportAndPlace)
{
    TempFolder folder("recorder");
    const std::string recording = folder.File("session.txt");
    const std::string recorded = RecordScript(recording);
    ASSERT_FALSE(recorded.empty());
    const Kiln::Vector3 recordedAt = paramedicAt;
    // The drag walked the paramedic: the touches mattered.
    ASSERT_GT(glm::length(recordedAt - paramedicFrom), 1.0f);

    const std::string text = Testing::ReadFile(recording);
    EXPECT_NE(text.find("seed 1234\n"), std::string::npos);
    EXPECT_NE(text.find("setting 40 DataValue MoneyDataKey\n"), std::string::npos);
    EXPECT_NE(text.find("setting 1 IsTutorialComplete\n"), std::string::npos);
    EXPECT_NE(text.find(" touch begin injected 0 0 270 300\n"), std::string::npos);
    EXPECT_NE(text.find(" step 0.0309999995\n"), std::string::npos);
    const ReplayParseResult parsed = LoadReplay(recording);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;

    // In this process, from a fresh context holding only what the recording says.
    {
        Kiln::MemorySettingsStore freshSettings;
        for (const auto& [key, value] : parsed.session.settings)
            freshSettings.SetInt(key, value);
        Kiln::RecordingHaptics freshHaptics;
        Kiln::RecordingLogSink freshLog;
        Kiln::Context fresh(freshSettings, freshHaptics, freshLog, parsed.session.seed);
        Kiln::ScopedContext installedFresh(fresh);
        fresh.Get<CityLayoutSource>().path = Wardhopper::Testing::ShippedCityPath();
        Kiln::Engine replayEngine;
        replayEngine.Render().SetScreenSize(parsed.session.width, parsed.session.height);
        RegisterGameScenes(replayEngine.Scenes());
        replayEngine.Scenes().LoadScene(BootSceneBuildIndex);
        Replayer replayer(parsed.session);
        Report report(replayEngine, parsed.session.seed, ShippedDistricts());
        std::vector<FrameHook*> replayHooks { &replayer, &report };
        int frames = 0;
        while (RunHookedFrame(replayEngine, 1.0f / 60.0f, replayHooks) < 0)
            ++frames;
        EXPECT_EQ(frames + 1, static_cast<int>(parsed.session.frames.size()));
        EXPECT_EQ(Testing::WithoutWallTime(report.Json()), Testing::WithoutWallTime(recorded));
        const CityAssets* assets = replayEngine.Scenes().FindObjectOfType<CityAssets>();
        ASSERT_TRUE(assets && assets->City().root);
        const Kiln::Vector3 replayedAt = assets->City().paramedic.root->Transform().Position();
        EXPECT_EQ(replayedAt.x, recordedAt.x);
        EXPECT_EQ(replayedAt.z, recordedAt.z);
        EXPECT_EQ(replayedAt.y, recordedAt.y);
    }

    // Through the game, headless, as a person would replay it.
    const std::string replayed = folder.File("replayed.json");
    const std::string again = folder.File("again.txt");
    const Testing::GameResult run
        = Testing::RunGame("--replay '" + recording + "' --report '" + replayed + "' --check --record '" + again + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // Recorded while replayed, the session writes itself down again to the byte.
    EXPECT_EQ(Testing::ReadFile(again), text);
    std::string expected = Testing::WithoutWallTime(recorded);
    // The game checked the invariants; the recording run did not.
    const std::string unchecked = "\"invariants\": { \"checked\": false }";
    expected.replace(
        expected.find(unchecked), unchecked.size(), "\"invariants\": { \"checked\": true, \"held\": true }");
    EXPECT_EQ(Testing::WithoutWallTime(Testing::ReadFile(replayed)), expected);
}

TEST_F(RecorderTest, TheGameRefusesAMalformedReplayNamingTheLine)
{
    TempFolder folder("recorder_bad");
    const std::string path = folder.File("bad.txt");
    std::ofstream(path) << "wardhopper-replay 1\nseed 1\nscreen 540 960\n0 step 0.0166\n1 touch begin pen 0 0 1 1\n";
    const Testing::GameResult run = Testing::RunGame("--replay '" + path + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(path + ":5: unknown touch source 'pen'"), std::string::npos) << run.output;
    const Testing::GameResult missing = Testing::RunGame("--replay '" + folder.File("none.txt") + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("cannot read the replay file"), std::string::npos) << missing.output;
}

} // namespace
} // namespace Orv::Wardhopper::App
