// A scripted session (tap to play, a drag of the joystick, frames of uneven length) recorded and
// played back: headless in this process and through the game's own --replay, both giving the
// recorded report, and the paramedic ending where it ended.
#include "session/Recorder.h"
#include "app/GameRun.h"
#include "checks/Report.h"
#include "session/ReplayFile.h"
#include "session/Replayer.h"

#include "city/layout/CityLayoutSource.h"
#include "core/Engine.h"
#include "economy/MoneyHandler.h"
#include "input/Input.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "storage/SqliteSettingsStore.h"
#include "support/WebSkip.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace Orv::Wardhopper::App {
namespace {

using Testing::GameRun;
using Testing::TempFolder;

// RecordScript plays a fixed script on the fixture's engine and leaves the paramedic's start and
// end in the two fields below, so a test can compare a replay with them. The other tests need no
// walk and make their recordings themselves.
class RecorderTest : public GameRun {
protected:
    // Must equal the seed the fixture's context was made with: it goes into the recording, and the
    // replay seeds its own context from it.
    static constexpr std::uint64_t Seed = 1234; // the fixture's context

    // Records the script into `path`; returns the report at its end.
    std::string RecordScript(const std::string& path)
    {
        std::string error;
        settings.SetInt(MoneyHandler::MoneyStoreKey, 40);
        // Opened after the balance is stored and before the first frame, so the recording begins
        // with 40 in its settings and misses no frame of the boot.
        std::unique_ptr<Recorder> recorder = Recorder::Open(path, engine, Seed, settings, error);
        EXPECT_TRUE(recorder) << error;
        // EXPECT_TRUE does not leave the function, so a null recorder is caught here; the empty
        // string then stops the caller at its own check.
        if (!recorder)
            return {};
        Report report(engine, Seed);
        hooks = { recorder.get(), &report };

        EXPECT_TRUE(WaitForTapToPlay());
        if (const CityParts* city = City())
            paramedicFrom = city->paramedic.root->Transform().Position();
        Kiln::Input& input = engine.Input();
        // Begin and end go into separate frames, so the finger is down for one whole frame.
        input.InjectBegin(0, { 270.0f, 300.0f });
        Frame();
        input.InjectEnd(0, { 270.0f, 300.0f });
        Frame();
        // Frames of a window: not all 1/60 s.
        Frame(0.031f);
        Frame(0.0043f);
        const Kiln::Vector2 home { 270.0f, 620.0f };
        input.InjectBegin(1, home);
        // The finger ends 54 left of and 81 above where it went down. Every third frame is longer,
        // so a replay that ignored the recorded steps would walk the paramedic to another place.
        for (int i = 1; i <= 90; ++i) {
            input.InjectMove(1, home + Kiln::Vector2 { -0.6f * static_cast<float>(i), 0.9f * static_cast<float>(i) });
            Frame(i % 3 == 0 ? 0.025f : FrameTime);
        }
        // No frame runs between this and the next line: the lift belongs to the first of the sixty
        // frames, which are recorded as well.
        input.InjectEnd(1, home);
        Frames(60);
        EXPECT_TRUE(recorder->Close(error)) << error;
        const CityParts* city = City();
        if (city)
            paramedicAt = city->paramedic.root->Transform().Position();
        // The hooks point at the local recorder and report, so they must be gone before this
        // function returns and destroys both.
        hooks.clear();
        return report.Json();
    }

    // Both stay zero when no city is found; the distance between them is then 0 and the check for
    // more than 1 fails.
    Kiln::Vector3 paramedicFrom { 0.0f };
    Kiln::Vector3 paramedicAt { 0.0f };
};

TEST_F(RecorderTest, AScriptedSessionReplaysToTheSameReportAndPlace)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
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
    // The leading space leaves the frame number out of the match, since the wait for the tap
    // screen decides how many frames come first.
    EXPECT_NE(text.find(" touch begin injected 0 0 270 300\n"), std::string::npos);
    // 0.031f written with nine significant digits, enough to read the very same float back.
    EXPECT_NE(text.find(" step 0.0309999995\n"), std::string::npos);
    const ReplayParseResult parsed = LoadReplay(recording);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;

    // In this process, from a fresh context holding only what the recording says.
    {
        // Declared before the context that refers to them, so they are destroyed after it. The
        // settings are restored before any scene loads, because the game reads its stored values
        // as it starts.
        Kiln::MemorySettingsStore freshSettings;
        Replayer::RestoreSettings(parsed.session, freshSettings);
        Kiln::RecordingHaptics freshHaptics;
        Kiln::RecordingLogSink freshLog;
        Kiln::Context fresh(freshSettings, freshHaptics, freshLog, parsed.session.seed);
        Kiln::ScopedContext installedFresh(fresh);
        // The recording holds settings, screen, seed and frames but not the city's layout, so the
        // path has to be given here.
        fresh.Get<CityLayoutSource>().path = Wardhopper::Testing::ShippedCityPath();
        Kiln::Engine replayEngine;
        // Touches are recorded in screen coordinates; on a screen of another size the same numbers
        // would land elsewhere.
        replayEngine.Render().SetScreenSize(parsed.session.width, parsed.session.height);
        RegisterGameScenes(replayEngine.Scenes());
        replayEngine.Scenes().LoadScene(BootSceneBuildIndex);
        Replayer replayer(parsed.session);
        Report report(replayEngine, parsed.session.seed);
        // The replayer takes the place the recorder had in the list, ahead of the report.
        std::vector<FrameHook*> replayHooks { &replayer, &report };
        int frames = 0;
        // The recording has uneven steps, so the reports can agree only if the replayer's steps
        // replace the 1/60 passed here. A negative result means the run goes on.
        while (RunHookedFrame(replayEngine, 1.0f / 60.0f, replayHooks) < 0)
            ++frames;
        // The frame that ends the run leaves the loop before it is counted, hence the one added:
        // 200 recorded frames would count 199 here.
        EXPECT_EQ(frames + 1, static_cast<int>(parsed.session.frames.size()));
        EXPECT_EQ(Testing::WithoutWallTime(report.Json()), Testing::WithoutWallTime(recorded));
        const CityAssets* assets = replayEngine.Scenes().FindObjectOfType<CityAssets>();
        ASSERT_TRUE(assets && assets->City().root);
        const Kiln::Vector3 replayedAt = assets->City().paramedic.root->Transform().Position();
        // Compared exactly, with no tolerance: a replay has to repeat the same arithmetic, and the
        // slightest drift counts as a failure.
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
    // Needs the recording run to stay without an invariants hook: if the unchecked text were not
    // found, replace would throw std::out_of_range.
    expected.replace(
        expected.find(unchecked), unchecked.size(), "\"invariants\": { \"checked\": true, \"held\": true }");
    EXPECT_EQ(Testing::WithoutWallTime(Testing::ReadFile(replayed)), expected);
}

// The head lines of a recording: everything before its first frame.
std::vector<std::string> HeadSettings(const std::string& recording)
{
    std::vector<std::string> lines;
    std::istringstream in(recording);
    for (std::string line; std::getline(in, line);) {
        // Frame lines start with their frame number and head lines with a word, so the first digit
        // ends the head.
        if (!line.empty() && line.front() >= '0' && line.front() <= '9')
            break;
        // The prefix also takes in setting-float and setting-string, and passes over the seed and
        // screen lines.
        if (line.starts_with("setting"))
            lines.push_back(line);
    }
    // Sorted so that the order in which a store lists its keys does not matter.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A player's file with every stored value away from its default: the game recorded on it, and
// its replay recorded again, begin from all of them (the replay's store is what it records).
TEST_F(RecorderTest, ARecordingBeginsFromEveryStoredValueAndItsReplayDoesToo)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    TempFolder folder("recorder_stored");
    const std::string store = folder.File("changed.db");
    {
        // The block closes this store before the game opens the same file in its own process.
        Kiln::SqliteSettingsStore changed(store);
        for (const auto& [key, value] : std::vector<std::pair<std::string, int>> {
                 { "DataValue MoneyDataKey", 777 },
                 { "CharacterSpeedLevel", 1 },
                 { "CharacterCapacityLevel", 2 },
                 { "AmbulanceSpeedLevel", 3 },
                 { "AmbulanceCapacityLevel", 4 },
                 { "Westside_PurchaseKey", 1 },
                 { "Harbour_PurchaseKey", 1 },
                 { "HospitalLevel", 3 },
                 { "CurrentPatientsAmount", 7 },
                 { "IsTutorialComplete", 1 },
                 { "Sound", 0 },
                 { "Vibration", 0 },
                 { "CurrentLevelNumber", 2 },
                 { "Level", 5 },
                 { "AllLevelsCompleted", 1 },
             })
            changed.SetInt(key, value);
        // Kinds and keys the game does not write today are still the player's file.
        changed.SetFloat("Music Volume", 0.25f);
        changed.SetString("Player Name", "Ann \"the \\ Quick\"");
    }
    // Kept in the byte order HeadSettings sorts by: a space comes before a digit or a hyphen, so
    // "setting 7 " precedes "setting 777" and the typed lines come last. The whole lists are
    // compared, so an extra setting fails too.
    const std::vector<std::string> expected { "setting 0 Sound", "setting 0 Vibration", "setting 1 AllLevelsCompleted",
        "setting 1 CharacterSpeedLevel", "setting 1 Harbour_PurchaseKey", "setting 1 IsTutorialComplete",
        "setting 1 Westside_PurchaseKey", "setting 2 CharacterCapacityLevel", "setting 2 CurrentLevelNumber",
        "setting 3 AmbulanceSpeedLevel", "setting 3 HospitalLevel", "setting 4 AmbulanceCapacityLevel",
        "setting 5 Level", "setting 7 CurrentPatientsAmount", "setting 777 DataValue MoneyDataKey",
        "setting-float 0.25 Music Volume", R"(setting-string "Ann \"the \\ Quick\"" Player Name)" };

    const std::string first = folder.File("first.txt");
    const Testing::GameResult recorded
        = Testing::RunGame("--headless --frames 3 --seed 5 --settings '" + store + "' --record '" + first + "'");
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    EXPECT_EQ(HeadSettings(Testing::ReadFile(first)), expected);

    const std::string second = folder.File("second.txt");
    // No settings file is passed: the values in the second recording have to come from the first.
    const Testing::GameResult replayed = Testing::RunGame("--replay '" + first + "' --record '" + second + "'");
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(HeadSettings(Testing::ReadFile(second)), expected);
}

// A recording still being written, as a kill would leave it: after every frame the file holds
// that frame whole; cut anywhere in its last line, the game replays it up to its last whole frame.
TEST_F(RecorderTest, TheFileHoldsEveryFrameAsItEndsAndACutOnePlays)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    TempFolder folder("recorder_cut");
    const std::string path = folder.File("session.txt");
    std::string error;
    std::unique_ptr<Recorder> recorder = Recorder::Open(path, engine, Seed, settings, error);
    ASSERT_TRUE(recorder) << error;
    hooks = { recorder.get() };
    for (int frame = 0; frame < 30; ++frame) {
        engine.Input().InjectBegin(0, { 100.0f + static_cast<float>(frame), 300.0f });
        Frame();
        // Injected after the frame has run, so each lift is taken by the next frame, together with
        // that frame's new touch.
        engine.Input().InjectEnd(0, { 100.0f + static_cast<float>(frame), 300.0f });
        const std::string text = Testing::ReadFile(path);
        // The step line closes a frame. Matching its newline too shows the whole line has reached
        // the file while the recorder is still open.
        const std::string last = std::to_string(frame) + " step 0.0166666675\n";
        ASSERT_TRUE(text.ends_with(last)) << "after frame " << frame << " the file ends with '"
                                          << text.substr(text.size() - std::min<std::size_t>(text.size(), 40)) << "'";
    }
    // Read before Close, so the text holds only what a killed run would have left behind.
    const std::string text = Testing::ReadFile(path);
    hooks.clear();
    ASSERT_TRUE(recorder->Close(error)) << error;

    const std::string cut = folder.File("cut.txt");
    // Frames 0 to 29 are whole and the thirty-first breaks off inside a word. The temporary stream
    // is closed at the end of this statement, before the game reads the file.
    std::ofstream(cut, std::ios::binary) << text << "30 touch begin injec";
    const std::string report = folder.File("report.json");
    const Testing::GameResult run = Testing::RunGame("--replay '" + cut + "' --report '" + report + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("warning: " + cut + ":"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the last line is cut short"), std::string::npos) << run.output;
    EXPECT_NE(Testing::ReadFile(report).find("\"frames\": 30,"), std::string::npos) << Testing::ReadFile(report);
}

TEST_F(RecorderTest, TheGameRefusesAMalformedReplayNamingTheLine)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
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
